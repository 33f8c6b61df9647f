// SPDX-License-Identifier: MIT
#pragma once
// The desk preview's panel of what the page reads (desk_settings.h): an editor for each
// setting, which writes what is chosen at once as the machine would, and the keys that
// let the page read it: "Create again" (the host terminates the page and creates it anew)
// and "Show again" (the host hides it and shows it). A setting changed here and not yet
// read by the page says which of the two it waits for; one that cannot be written says why.

#include <QGroupBox>
#include <functional>
#include <vector>

#include "app/desk/desk_settings.h"
#include "runtime/assembly/environment.h"

class QLabel;

namespace velkaro::app {

class DeskSettingsPanel : public QGroupBox {
  public:
    // `createAgain` and `showAgain` are the host's; the panel calls pageCreated() or
    // pageShown() itself after them.
    DeskSettingsPanel(runtime::Environment& environment, std::function<void()> createAgain,
                      std::function<void()> showAgain, QWidget* parent = nullptr);
    ~DeskSettingsPanel() override;

    // The page read every setting of its creation (and of its showing) again: the page's
    // languages are offered anew, no setting waits any longer.
    void pageCreated();
    // The page read every setting of its showing again.
    void pageShown();
    // Writes `value` as the editor of the setting named `name` does when it is changed.
    void choose(const char* name, const Variant& value);
    // The text beside the setting's editor: "" or what it waits for ("create again").
    QString waitingText(const char* name) const;
    // Why the last write failed; "" after one that succeeded.
    QString refusal() const;

  private:
    struct Row {
        const DeskSetting* setting;
        std::function<void(const Variant&)> show;  // the editor shows the value, silently
        std::function<void()> offerLanguages;      // for a language's editor
        QLabel* waiting;
        int subscription = 0;
    };
    void write(Row& row, const Variant& value);
    void showValue(Row& row);
    void setWaiting(Row& row, bool waiting);
    std::size_t rowIndex(const char* name) const;  // std::invalid_argument for none

    runtime::Environment& environment_;
    std::vector<Row> rows_;
    QLabel* refusal_ = nullptr;
};

}  // namespace velkaro::app
