// SPDX-License-Identifier: MIT
#include "runtime/core/retained_variables.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "base/failure.h"
#include "runtime/core/file_system.h"
#include "runtime/core/typed_value.h"

namespace velkaro::runtime {

namespace {

using Values = std::vector<std::pair<std::string, Variant>>;

// The values of the file's bytes, or throws std::invalid_argument with the reason.
Values parsed(const std::string& bytes) {
    QJsonParseError error{};
    // The byte array borrows `bytes` without copying them, which holds because parsing ends within
    // this statement.
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())), &error);
    if (error.error != QJsonParseError::NoError) {
        throw std::invalid_argument(error.errorString().toStdString() + " at byte " +
                                    std::to_string(error.offset));
    }
    // Valid JSON need not be an object: a file holding just `[]` passes the check above and is
    // refused here.
    if (!document.isObject()) throw std::invalid_argument("no JSON object");
    Values values;
    const QJsonObject object = document.object();
    for (auto at = object.begin(); at != object.end(); ++at) {
        const std::string name = at.key().toStdString();
        // One bad entry throws away the values collected so far, so a file is restored whole or
        // not at all.
        if (!at.value().isString()) throw std::invalid_argument("'" + name + "' holds no text");
        try {
            values.emplace_back(name, parseTypedValue(at.value().toString().toStdString()));
        } catch (const std::invalid_argument& reason) {
            // Thrown again with the variable's name, so that the constructor's message leads to
            // the entry at fault.
            throw std::invalid_argument("'" + name + "': " + reason.what());
        }
    }
    return values;
}

std::string serialised(const Values& values) {
    QJsonObject object;
    for (const auto& [name, value] : values) {
        object.insert(QString::fromStdString(name), QString::fromStdString(typedValueText(value)));
    }
    return QJsonDocument(object).toJson(QJsonDocument::Indented).toStdString();
}

}  // namespace

// A good or missing file returns from inside the try. A Failure from reading or an
// invalid_argument from parsing only fills `reason`, and control then reaches the code that sets
// the file aside.
RetainedVariables::RetainedVariables(std::string path, host::FileSystem& files)
    : path_(std::move(path)), files_(files) {
    std::string reason;
    try {
        if (const std::optional<std::string> bytes = files_.readFile(path_))
            restored_ = parsed(*bytes);
        kept_ = restored_;
        // keep() searches kept_ by the bytes of the names. Qt orders the object's keys by UTF-16
        // units, which can differ from that for characters beyond U+FFFF.
        std::ranges::sort(kept_, {}, &std::pair<std::string, Variant>::first);
        return;
    } catch (const Failure& failure) {
        reason = failure.description;
    } catch (const std::invalid_argument& invalid) {
        reason = invalid.what();
    }
    restored_.clear();
    const std::string aside = freeDamagedName(path_);
    // With the damaged file moved away, writable_ stays true and the next write creates a new file
    // at path_.
    if (std::rename(path_.c_str(), aside.c_str()) == 0) {
        error_ = "Retained variables '" + path_ + "' can not be read (" + reason +
                 "); set aside as '" + aside + "', the project's defaults are used";
    } else {
        // Taken before the message is put together, whose allocations may change errno.
        const std::error_code why(errno, std::generic_category());
        // From here on keep() still updates kept_ but requests no write.
        writable_ = false;
        error_ = "Retained variables '" + path_ + "' can not be read (" + reason +
                 ") nor set aside (" + why.message() +
                 "); the project's defaults are used and nothing is retained in this run";
    }
}

void RetainedVariables::keep(const std::string& name, const Variant& value) {
    // Gives the name's own entry or the place where inserting it keeps kept_ sorted, so a name is
    // never held twice.
    const auto at =
        std::ranges::lower_bound(kept_, name, {}, &std::pair<std::string, Variant>::first);
    if (at != kept_.end() && at->first == name) {
        // An equal value ends here, so writing the same value again costs no file replacement.
        if (at->second == value) return;
        at->second = value;
    } else {
        kept_.emplace(at, name, value);
    }
    if (writable_) write_.request();
}

void RetainedVariables::write() {
    try {
        // Each write carries all of kept_, so a failed one loses nothing that the next cannot
        // write. The Failure is caught here because the destructor also writes, and an exception
        // leaving a destructor would end the process.
        files_.replaceFile(path_, serialised(kept_));
    } catch (const Failure& failure) {
        if (report_) report_(failure);
    }
}

}  // namespace velkaro::runtime
