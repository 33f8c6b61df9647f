// SPDX-License-Identifier: MIT
#pragma once
// The HMI's texts: table TTexts (TextKey, LCID, Text) of Program\Texts.db, and the current
// language. Text-index labels resolve their "@" keys here and follow a language switch.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/listener_list.h"

namespace velkaro::runtime {

class TextCatalogue {
  public:
    // Loads the catalogue. A missing or unreadable file leaves it empty and sets error().
    explicit TextCatalogue(const std::string& databasePath);
    TextCatalogue() = default;

    // Why loading failed, "" when it did not.
    const std::string& error() const { return error_; }

    // The text of `key` in `lcid`, or "@" followed by the key when it has none there.
    std::string text(const std::string& key, std::int16_t lcid) const;
    // The same in the current language.
    std::string text(const std::string& key) const { return text(key, language_); }
    // The text of `key` in the current language, or `fallback` where it has none there; each
    // "%n" in it replaced by values[n - 1].
    std::string textOr(const std::string& key, const std::string& fallback,
                       const std::vector<std::string>& values = {}) const;
    // Resolves a label's text: a text that begins with "@" is a key, any other is shown as is.
    std::string resolve(const std::string& labelText) const;

    std::int16_t language() const { return language_; }
    // Switches the current language and tells every listener at once; the current
    // language again changes nothing (each showing of the page sets it).
    void setLanguage(std::int16_t lcid);

    // A listener is called after every language switch.
    using Listener = std::function<void()>;
    int addListener(Listener listener);
    void removeListener(int id);

    // Adds or replaces a text (for tests and generated catalogues).
    void add(const std::string& key, std::int16_t lcid, const std::string& text);

  private:
    std::map<std::pair<std::string, std::int16_t>, std::string> texts_;
    std::int16_t language_ = 1031;
    ListenerList<> listeners_;
    std::string error_;
};

}  // namespace velkaro::runtime
