// SPDX-License-Identifier: MIT
#include "runtime/fleet/ledger.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>

#include "base/failure.h"
#include "runtime/core/file_system.h"
#include "runtime/fleet/version_json.h"

namespace velkaro::runtime::fleet {

namespace {

Version versionOf(const QJsonObject& o) {
    return {static_cast<std::int64_t>(o.value("wall").toDouble()),
            static_cast<std::uint32_t>(o.value("counter").toDouble()),
            o.value("panel").toString().toStdString()};
}

}  // namespace

Ledger::Ledger(std::string path) : path_(std::move(path)) {
    if (path_.empty()) return;
    std::optional<std::string> bytes;
    try {
        bytes = PosixFileSystem().readFile(path_);
    } catch (const Failure& failure) {
        throw std::runtime_error(failure.description);
    }
    if (!bytes) return;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(*bytes));
    if (!document.isObject()) throw std::runtime_error(path_ + " is damaged");
    for (const QJsonValue item : document.object().value("definitions").toArray()) {
        const QJsonObject o = item.toObject();
        std::string reason;
        const auto winner = decodeDefinition(
            QJsonDocument(o.value("winner").toObject()).toJson().toStdString(), reason);
        if (!winner) throw std::runtime_error(path_ + " is damaged: " + reason);
        LedgerEntry& e = entries_[winner->key];
        e.winner = winner;
        e.pending = o.value("pending").toBool();
        const QJsonObject seen = o.value("seen").toObject();
        for (auto it = seen.begin(); it != seen.end(); ++it)
            e.seen[it.key().toStdString()] = versionOf(it.value().toObject());
        clock_.observe(winner->version);
    }
}

Version Ledger::newest() const {
    Version newest;
    for (const auto& [key, e] : entries_) newest = std::max(newest, e.version());
    return newest;
}

void Ledger::save() const {
    if (path_.empty()) return;
    QJsonArray definitions;
    for (const auto& [key, e] : entries_) {
        if (!e.winner) continue;
        QJsonObject seen;
        for (const auto& [panel, version] : e.seen)
            seen.insert(QString::fromStdString(panel), versionObject(version));
        definitions.append(QJsonObject{
            {"winner",
             QJsonDocument::fromJson(QByteArray::fromStdString(encodeDefinition(*e.winner)))
                 .object()},
            {"pending", e.pending},
            {"seen", seen}});
    }
    const QJsonObject root{{"definitions", definitions}};
    PosixFileSystem().replaceFile(path_, QJsonDocument(root).toJson().toStdString());
}

}  // namespace velkaro::runtime::fleet
