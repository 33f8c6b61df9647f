// SPDX-License-Identifier: MIT
#include "runtime/fleet/shared_definition.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "runtime/fleet/version_json.h"

namespace velkaro::runtime::fleet {

namespace {

// A setting's name is one topic level: the characters that MQTT gives a meaning ("/", "+",
// "#"), "%" itself and control characters are written as %XX.
std::string encodeLevel(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned, so that the bytes of UTF-8 text from 0x80 up do not count as negative, and
    // so as below 0x20; they pass unchanged.
    for (unsigned char c : text) {
        if (c == '/' || c == '+' || c == '#' || c == '%' || c < 0x20 || c == 0x7F) {
            // "a/b" becomes "a%2Fb": '/' is 0x2F, its high half 2 and its low half 15, which is
            // 'F'.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The reverse of encodeLevel, taking hex digits of either case. Gives nullopt when a '%' is not
// followed by two of them.
std::optional<std::string> decodeLevel(const std::string& level) {
    std::string out;
    for (std::size_t i = 0; i < level.size(); ++i) {
        if (level[i] != '%') {
            out += level[i];
            continue;
        }
        // Both digits must be there: in "a%2" the '%' is at 1 and 1 + 2 reaches the size 3, so it
        // is refused, while "a%2F" has size 4 and passes.
        if (i + 2 >= level.size()) return std::nullopt;
        const std::string digits = level.substr(i + 1, 2);
        // Checked before std::stoi, which would accept a sign or a leading space and would stop
        // quietly at the G of "2G".
        if (digits.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos)
            return std::nullopt;
        out += static_cast<char>(std::stoi(digits, nullptr, 16));
        i += 2;
    }
    return out;
}

// Empty levels are kept, so "a//b" gives "a", "" and "b", and an empty topic gives one empty
// level. The result therefore has at least one element.
std::vector<std::string> levels(const std::string& topic) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = topic.find('/', start);
        // For the last level slash is npos; the length is then larger than what remains, and
        // substr cuts it at the end.
        parts.push_back(topic.substr(start, slash - start));
        if (slash == std::string::npos) return parts;
        start = slash + 1;
    }
}

// Reads a decimal offset in the range of int16_t, or gives nullopt. The longest one, "-32768", has
// six characters, and so short a text can not overflow the int it is read into.
std::optional<std::int16_t> offsetLevel(const std::string& text) {
    if (text.empty() || text.size() > 6 ||
        text.find_first_not_of("-0123456789") != std::string::npos)
        return std::nullopt;
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        // A '-' inside the text passes the character test, but std::stoi stops at it: for "12-3"
        // it uses 2 of 4 characters, so the text is refused. "40000" fails on the range.
        if (used != text.size() || value < std::numeric_limits<std::int16_t>::min() ||
            value > std::numeric_limits<std::int16_t>::max())
            return std::nullopt;
        return static_cast<std::int16_t>(value);
    } catch (const std::exception&) {
        // A lone "-" or "--1" holds no number for std::stoi, which then throws.
        return std::nullopt;
    }
}

// Reading a payload: each accessor throws std::invalid_argument naming the field.
class Fields {
  public:
    explicit Fields(QJsonObject object) : object_(std::move(object)) {}

    std::string text(const char* name) const {
        const QJsonValue value = object_.value(name);
        if (!value.isString()) throw std::invalid_argument(std::string("no text '") + name + "'");
        return value.toString().toStdString();
    }
    double number(const char* name) const {
        // A missing field reads as an undefined value, so it fails the type test and is reported
        // like one of the wrong type.
        const QJsonValue value = object_.value(name);
        if (!value.isDouble() || !std::isfinite(value.toDouble()))
            throw std::invalid_argument(std::string("no number '") + name + "'");
        return value.toDouble();
    }
    // JSON has one kind of number, read as a double, so whole numbers are checked here: as an
    // int16_t, 1.5 fails on its fraction and 40000 on the range.
    template <class Int>
    Int whole(const char* name) const {
        const double value = number(name);
        if (value != std::floor(value) || value < double(std::numeric_limits<Int>::min()) ||
            value > double(std::numeric_limits<Int>::max()))
            throw std::invalid_argument(std::string("'") + name + "' is out of range");
        return static_cast<Int>(value);
    }
    bool flag(const char* name) const {
        const QJsonValue value = object_.value(name);
        if (!value.isBool()) throw std::invalid_argument(std::string("no Boolean '") + name + "'");
        return value.toBool();
    }
    // True for a field that is null too, so an accessor called after it still refuses the null.
    bool has(const char* name) const { return object_.contains(name); }
    Fields object(const char* name) const {
        const QJsonValue value = object_.value(name);
        if (!value.isObject()) throw std::invalid_argument(std::string("no object '") + name + "'");
        return Fields(value.toObject());
    }
    // Absent and null both give an empty version, and callers that need one test none(). An object
    // must be complete: without "wall" the error names that inner field.
    Version version(const char* name) const {
        const QJsonValue value = object_.value(name);
        if (value.isNull() || value.isUndefined()) return {};
        if (!value.isObject())
            throw std::invalid_argument(std::string("no version '") + name + "'");
        const Fields inner(value.toObject());
        return {inner.whole<std::int64_t>("wall"), inner.whole<std::uint32_t>("counter"),
                inner.text("panel")};
    }

  private:
    QJsonObject object_;
};

// The frame shared by the decoders: checks the size, parses, and lets `read` build the result from
// the fields. `reason` is written only on failure. Only std::invalid_argument, which the accessors
// throw, becomes a refusal; other exceptions pass through to the caller.
template <class Result, class Read>
std::optional<Result> decodeWith(const std::string& payload, std::string& reason, Read read) {
    // Tested before parsing, so that an oversized message costs no parse.
    if (payload.size() > kMaxPayload) {
        reason = "the message is larger than " + std::to_string(kMaxPayload) + " bytes";
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(payload), &error);
    // Valid JSON of another kind, such as "[1]", ends here as well, with "no JSON object" as the
    // reason.
    if (!document.isObject()) {
        reason = error.error != QJsonParseError::NoError
                     ? "no JSON: " + error.errorString().toStdString()
                     : "no JSON object";
        return std::nullopt;
    }
    try {
        return read(Fields(document.object()));
    } catch (const std::invalid_argument& e) {
        reason = e.what();
        return std::nullopt;
    }
}

std::string compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

}  // namespace

Topics::Topics(std::string prefix, std::string machineType)
    : prefix_(std::move(prefix)), machineType_(std::move(machineType)) {}

// With prefix "f", type "M" and panel "P", the setting "a/b" at offset 3 gives
// "f/M/P/definition/a%2Fb/3". Only the setting's name is encoded; the other parts go in as they
// are.
std::string Topics::definition(const std::string& panel, const DefinitionKey& key) const {
    return prefix_ + "/" + machineType_ + "/" + panel + "/definition/" + encodeLevel(key.varName) +
           "/" + std::to_string(key.offset);
}

std::string Topics::state(const std::string& panel) const {
    return prefix_ + "/" + machineType_ + "/" + panel + "/state";
}

std::string Topics::sync(const std::string& panel) const {
    return prefix_ + "/" + machineType_ + "/" + panel + "/sync";
}

// '+' stands for the one level of the panel, '#' for the name and the offset behind it.
std::string Topics::definitions() const {
    return prefix_ + "/" + machineType_ + "/+/definition/#";
}

std::string Topics::definitionsOf(const std::string& panel) const {
    return prefix_ + "/" + machineType_ + "/" + panel + "/definition/#";
}

std::string Topics::states() const {
    // "+" in the panel's place turns the topic into a filter for every panel.
    return state("+");
}

// Sets kind only when the whole topic fits one of the three forms; otherwise kind keeps its
// initial value, though machineType and panel may be filled in already. Callers therefore have to
// look at kind first.
ParsedTopic Topics::parse(const std::string& topic) const {
    ParsedTopic parsed;
    if (!topic.starts_with(prefix_ + "/")) return parsed;
    // The prefix is cut off as a whole, so it may span several levels: with prefix "a/b",
    // "a/b/M/P/state" leaves "M", "P" and "state".
    const std::vector<std::string> rest = levels(topic.substr(prefix_.size() + 1));
    if (rest.size() < 3 || rest[0].empty() || rest[1].empty()) return parsed;
    parsed.machineType = rest[0];
    parsed.panel = rest[1];
    if (rest.size() == 3 && rest[2] == "state") {
        parsed.kind = TopicKind::State;
    } else if (rest.size() == 3 && rest[2] == "sync") {
        parsed.kind = TopicKind::Sync;
    } else if (rest.size() == 5 && rest[2] == "definition") {
        const auto name = decodeLevel(rest[3]);
        const auto offset = offsetLevel(rest[4]);
        // Returns before kind is set, so a definition topic with an unreadable name or offset does
        // not count as one.
        if (!name || name->empty() || !offset) return parsed;
        parsed.kind = TopicKind::Definition;
        parsed.key = {*name, *offset};
    }
    return parsed;
}

std::string encodeDefinition(const SharedDefinition& d) {
    QJsonObject object{{"machineType", QString::fromStdString(d.machineType)},
                       {"setting", QString::fromStdString(d.key.varName)},
                       {"offset", d.key.offset},
                       {"min", d.values.min},
                       {"max", d.values.max},
                       {"pass", d.values.pass},
                       {"absMin", d.values.absMin},
                       {"absMax", d.values.absMax},
                       {"panel", QString::fromStdString(d.panel)},
                       {"time", QString::fromStdString(d.time)},
                       {"version", versionObject(d.version)}};
    // Left out when there is none; decodeDefinition reads the missing field back as an empty
    // version.
    if (!d.replaces.none()) object.insert("replaces", versionObject(d.replaces));
    return compact(object);
}

std::optional<SharedDefinition> decodeDefinition(const std::string& payload, std::string& reason) {
    return decodeWith<SharedDefinition>(payload, reason, [](const Fields& f) {
        SharedDefinition d;
        d.machineType = f.text("machineType");
        d.key = {f.text("setting"), f.whole<std::int16_t>("offset")};
        d.values = {f.number("min"), f.number("max"), f.whole<std::int16_t>("pass"),
                    f.number("absMin"), f.number("absMax")};
        d.panel = f.text("panel");
        d.time = f.text("time");
        d.version = f.version("version");
        // Fields::version lets a missing version pass, which suits "replaces" below but not the
        // edit's own version.
        if (d.version.none()) throw std::invalid_argument("no version 'version'");
        d.replaces = f.version("replaces");
        return d;
    });
}

// Sums up a set of edits as their count and a digest. The map is walked in key order, so equal
// sets give equal digests however they were filled.
Retained retainedOf(const std::map<DefinitionKey, Version>& edits) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const auto& [key, version] : edits) {
        // Setting "Gap" at offset 2 with wall 1000 and counter 3 adds "Gap/2 1000 3" and a line
        // feed. encodeLevel leaves no '/' or line feed in the name, so neighbouring fields and
        // lines can not run together. Changing this form changes every digest that is not of an
        // empty map.
        const std::string line = encodeLevel(key.varName) + "/" + std::to_string(key.offset) + " " +
                                 std::to_string(version.wallMs) + " " +
                                 std::to_string(version.counter) + "\n";
        hash.addData(QByteArrayView(line.data(), static_cast<qsizetype>(line.size())));
    }
    // 16 hex digits are the first 8 of the hash's 32 bytes.
    return {edits.size(), hash.result().toHex().left(16).toStdString()};
}

std::string encodePresence(const Presence& p) {
    QJsonObject object{{"panel", QString::fromStdString(p.panel)},
                       {"state", p.online ? "online" : "offline"}};
    // The fields from here on are optional: an empty value is left out, and decodePresence then
    // leaves its member as initialised.
    if (!p.definitions.none()) object.insert("definitions", versionObject(p.definitions));
    if (!p.ledger.empty()) object.insert("ledger", QString::fromStdString(p.ledger));
    if (p.retains)
        object.insert("retains",
                      QJsonObject{{"count", static_cast<double>(p.retains->count)},
                                  {"digest", QString::fromStdString(p.retains->digest)}});
    if (p.line > 0) object.insert("line", static_cast<double>(p.line));
    return compact(object);
}

std::optional<Presence> decodePresence(const std::string& payload, std::string& reason) {
    return decodeWith<Presence>(payload, reason, [](const Fields& f) {
        Presence p;
        p.panel = f.text("panel");
        const std::string state = f.text("state");
        // The match is exact, so "Online" is refused as well.
        if (state != "online" && state != "offline")
            throw std::invalid_argument("'state' is neither online nor offline");
        p.online = state == "online";
        p.definitions = f.version("definitions");
        // Optional, but not free in form: a ledger that is null or a number refuses the whole
        // message, whereas null for "definitions" above counts as absent.
        if (f.has("ledger")) p.ledger = f.text("ledger");
        if (f.has("retains")) {
            const Fields retains = f.object("retains");
            p.retains = Retained{retains.whole<std::uint32_t>("count"), retains.text("digest")};
        }
        if (f.has("line")) p.line = f.whole<std::uint32_t>("line");
        return p;
    });
}

// ISO 8601 with milliseconds: 1500 gives "1970-01-01T00:00:01.500Z".
std::string utcTime(std::int64_t wallMs) {
    return QDateTime::fromMSecsSinceEpoch(wallMs, Qt::UTC)
        .toString("yyyy-MM-ddThh:mm:ss.zzzZ")
        .toStdString();
}

// For people to read: wall 1500, counter 3 and panel "P" give "1970-01-01 00:00:01.500 UTC #3 P".
// An empty version gives an empty text.
std::string describeVersion(const Version& version) {
    if (version.none()) return "";
    const std::string time = QDateTime::fromMSecsSinceEpoch(version.wallMs, Qt::UTC)
                                 .toString("yyyy-MM-dd hh:mm:ss.zzz UTC")
                                 .toStdString();
    return time + " #" + std::to_string(version.counter) + " " + version.panel;
}

}  // namespace velkaro::runtime::fleet
