// Hooks around reading and writing a language file, each given the index of
// the language. Empty functions are not called.
#pragma once

#include <functional>

struct TLanguageHooks {
    std::function<void(int)> loading;
    std::function<void(int)> loaded;
    std::function<void(int)> saving;
    std::function<void(int)> saved;
};
