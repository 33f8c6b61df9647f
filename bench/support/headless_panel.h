// SPDX-License-Identifier: MIT
#pragma once
// A panel of a line without a window, for the line's benchmark: the fleet client with its
// libmosquitto transport, ledger and journal of changes, on a thread of its own with its own
// event loop (each panel of a line is a machine of its own), over its own copy of the demo
// project's definitions database. Its store writes a definition into its row with the row
// check, through the journal and the fleet's observer of the database service, as the
// page's write-back does; having no page, it stores what arrives at once.

#include <QThread>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "runtime/fleet/shared_definition.h"

namespace velkaro::bench {

class HeadlessPanel {
  public:
    // Called on the panel's thread each time its definitions database stored a definition,
    // its own edit or one received.
    using Stored = std::function<void(const runtime::fleet::DefinitionKey& key,
                                      const runtime::fleet::DefinitionValues& values)>;

    // Panel `name` of machine type TX400 on the broker at 127.0.0.1:`port`, keeping its files
    // in `directory` (made); connects at once.
    HeadlessPanel(const std::string& name, int port, const std::filesystem::path& directory,
                  Stored stored);
    // Says goodbye to the broker and ends the thread.
    ~HeadlessPanel();
    HeadlessPanel(const HeadlessPanel&) = delete;
    HeadlessPanel& operator=(const HeadlessPanel&) = delete;

    // The engineer's edit of `key`, stored on the panel's thread; returns at once.
    void edit(const runtime::fleet::DefinitionKey& key,
              const runtime::fleet::DefinitionValues& values);
    // Online with every message handled that the broker held for it when this was called,
    // every own edit acknowledged. Waits up to `ms` milliseconds.
    bool settle(int ms);

  private:
    struct Parts;
    // Runs `work` on the panel's thread and waits for it.
    void onThread(const std::function<void()>& work);

    QThread thread_;
    std::unique_ptr<QObject> context_;  // lives on thread_
    std::unique_ptr<Parts> parts_;      // made, used and destroyed on thread_
};

}  // namespace velkaro::bench
