// The Settings tab: the disk size (a preset or a custom byte count), the
// real medium to plan for (none: plain bytes), whether the disks keep the
// folder structure, and the number of disks. Typing here changes the settings and the list's disk
// capacity at once; the page then asks for a refresh.
#pragma once

#include "Settings.h"

#include <QList>
#include <QWidget>

#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class TElements;

class TSettingsPage : public QWidget {
    Q_OBJECT
public:
    // list, settings and presets outlive the page; unlimitedDisks is the
    // command the check box shows.
    TSettingsPage(TElements &list, TSettings &settings, const TDiskSizePresets &presets, QAction *unlimitedDisks,
                  QWidget *parent = nullptr);

    // The page and its named parts in the window's fixed element order.
    QList<QObject *> localizedElements() const;

    // The field states that follow the settings: the disk count counts only
    // when disks are limited, and only the Custom size is typed.
    void refresh();
    // Refills the preset list from the presets and selects the settings'
    // preset, without running the handler of a choice.
    void showPresets();
    // Shows bytes in the size field, which runs its handler like any text change.
    void showDiskSize(qint64 bytes);
    // Shows count in the disk-count field.
    void showDiskCount(int count);
    int presetIndex() const;
    // Gives the list the capacity of the settings' medium, when one is
    // chosen, and shows it in the size field without making it the custom
    // size. Nothing changes when disks are planned in bytes.
    void applyMedium();
    // Gives the list the disk size the settings make: the medium's when one
    // is chosen, else the size in bytes (kept as the custom size, a preset's
    // too). The window writes the list's capacity here and nowhere else.
    void takeDiskSize();

signals:
    // The disk size changed (the settings and the list's capacity with it).
    void diskSizeChanged();
    // The size field holds no number; it keeps the text, nothing else changes.
    void invalidNumber(const QString &message);

protected:
    void resizeEvent(QResizeEvent *event) override;
    // A digit typed into the size field while a preset holds it chooses
    // Custom, and the number typed becomes the custom size.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sizeTextChanged();
    void sizeTextDone();
    static std::optional<qint64> sizeWithUnit(const QString &text);
    void presetChosen(int index);
    qint64 diskBytes() const;
    void mediumChosen(int index);
    void showMedia();
    void placeControls();

    TElements &m_list;
    TSettings &m_settings;
    const TDiskSizePresets &m_presets;
    QGroupBox *m_countGroup;
    QLineEdit *m_countEdit;
    QCheckBox *m_unlimitedBox;
    QGroupBox *m_sizeGroup;
    QComboBox *m_presetBox;
    QLineEdit *m_sizeEdit;
    QLabel *m_mediumLabel;
    QComboBox *m_mediumBox; // "None (bytes only)" first, then DiscMedia() in order
    QCheckBox *m_structureBox; // the settings' KeepStructure
    qint64 m_confirmedSize = 0; // the size that holds when a typed text is refused
    QString m_previousSizeText; // the size field's text before its last change
    bool m_typedSeparator = false; // the user typed a group separator into it
};
