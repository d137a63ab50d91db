// Runs a function after every resize of a widget, for pages whose controls are
// placed by hand and follow the page's width.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

class TResizeHook : public QObject {
public:
    // The hook is owned by widget and calls onResize after each of its resizes.
    TResizeHook(QWidget *widget, std::function<void()> onResize);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_onResize;
};
