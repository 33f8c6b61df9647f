// SPDX-License-Identifier: MIT
#include "jet_writer.h"

#include <array>
#include <numeric>
#include <utility>

#include "page_format.h"
#include "properties.h"
#include "row_pages.h"
#include "table_pages.h"

namespace velkaro::jet_writer {

namespace {

// MSysObjects' definition is always page 2; page 1 holds the database's own usage maps.
constexpr std::uint32_t kCataloguePage = 2;
constexpr std::uint32_t kDatabaseMapsPage = 1;

// Catalogue entries: the container of all tables, within the root container.
constexpr std::int64_t kRootContainer = 0x0f000000;
constexpr std::int64_t kTablesContainer = 0x0f000001;
constexpr std::int64_t kTypeTable = 1;
constexpr std::int64_t kTypeContainer = 3;
constexpr std::int64_t kSystemObject = -0x80000000LL;  // the flag 0x80000000 of a Long
constexpr std::int64_t kUserObject = 0;
// Every object is made and changed on 2026-01-01.
constexpr double kObjectDate = 46023.0;

// The header page is obscured with RC4 under this fixed key from byte 0x18 on.
constexpr std::array<std::uint8_t, 4> kHeaderKey = {0xc7, 0xda, 0x39, 0x6b};
constexpr std::size_t kObscuredFrom = 0x18;

void rc4(const std::array<std::uint8_t, 4>& key, Bytes::iterator first, Bytes::iterator last) {
    std::array<std::uint8_t, 256> state{};
    std::iota(state.begin(), state.end(), 0);
    std::uint8_t j = 0;
    for (std::size_t i = 0; i < state.size(); ++i) {
        j = static_cast<std::uint8_t>(j + state[i] + key[i % key.size()]);
        std::swap(state[i], state[j]);
    }
    std::uint8_t i = 0;
    j = 0;
    for (auto byte = first; byte != last; ++byte) {
        i = static_cast<std::uint8_t>(i + 1);
        j = static_cast<std::uint8_t>(j + state[i]);
        std::swap(state[i], state[j]);
        *byte ^= state[static_cast<std::uint8_t>(state[i] + state[j])];
    }
}

// The signature, the version, and (obscured) the sort order and the code page; no
// password and no encryption key.
Bytes headerPage(const PageFormat& format) {
    Bytes page(format.pageSize, 0);
    const std::string signature("\x00\x01\x00\x00Standard Jet DB\x00", 20);
    std::copy(signature.begin(), signature.end(), page.begin());
    put32(page, 0x14, format.jet4() ? 1 : 0);
    put16(page, 0x3c, 1252);
    if (format.jet4())
        put32(page, 0x6e, 0x409);
    else
        put16(page, 0x3a, 0x409);
    const auto obscured = page.begin() + kObscuredFrom;
    rc4(kHeaderKey, obscured, obscured + static_cast<long>(format.obscuredHeaderSize));
    return page;
}

Bytes databaseMapsPage(const PageFormat& format) {
    RowPages maps(format);
    maps.add(usageMap(format, {}));
    maps.add(usageMap(format, {}));
    return maps.pages(kDatabaseMapsPage).front();
}

Table catalogueTable() {
    using enum ColumnType;
    return Table{"MSysObjects",
                 {{"Id", LongInteger},
                  {"ParentId", LongInteger},
                  {"Name", Text, 255},
                  {"Type", Integer},
                  {"DateCreate", DateTime},
                  {"DateUpdate", DateTime},
                  {"Owner", Binary, 255},
                  {"Flags", LongInteger},
                  {"Database", Memo},
                  {"Connect", Memo},
                  {"ForeignName", Text, 255},
                  {"RmtInfoShort", Binary, 255},
                  {"RmtInfoLong", Ole},
                  {"Lv", Ole},
                  {"LvProp", Ole},
                  {"LvModule", Ole},
                  {"LvExtra", Ole}},
                 {},
                 {}};
}

// A row of the catalogue, its values in the order of catalogueTable()'s columns.
std::vector<Value> catalogueEntry(std::int64_t id, std::int64_t parent, const std::string& name,
                                  std::int64_t type, std::int64_t flags, Value properties) {
    std::vector<Value> row(catalogueTable().columns.size(), Null{});
    row[0] = id;
    row[1] = parent;
    row[2] = name;
    row[3] = type;
    row[4] = kObjectDate;
    row[5] = kObjectDate;
    row[7] = flags;
    row[14] = std::move(properties);
    return row;
}

// The catalogue: the tables' container, MSysObjects itself, and the user tables, each
// named by the page of its definition.
Table catalogue(const PageFormat& format, const std::vector<Table>& tables,
                const std::vector<std::uint32_t>& definitionPages) {
    Table table = catalogueTable();
    table.rows.push_back(catalogueEntry(kTablesContainer, kRootContainer, "Tables", kTypeContainer,
                                        kSystemObject, Null{}));
    table.rows.push_back(catalogueEntry(kCataloguePage, kTablesContainer, "MSysObjects", kTypeTable,
                                        kSystemObject, Null{}));
    for (std::size_t i = 0; i < tables.size(); ++i) {
        Value properties = Null{};
        if (!tables[i].properties.empty()) properties = propertyBlock(format, tables[i].properties);
        table.rows.push_back(catalogueEntry(definitionPages[i], kTablesContainer, tables[i].name,
                                            kTypeTable, kUserObject, std::move(properties)));
    }
    return table;
}

}  // namespace

Bytes writeJetDatabase(JetVersion version, const std::vector<Table>& tables) {
    const PageFormat& format = pageFormat(version);
    // The catalogue comes first. How many pages it takes does not depend on the page
    // numbers it holds, so a first layout with none gives the user tables their pages.
    std::vector<std::uint32_t> definitionPages(tables.size(), 0);
    const std::size_t cataloguePageCount =
        tablePages(format, catalogue(format, tables, definitionPages), TableKind::System,
                   kCataloguePage)
            .size();
    std::vector<Bytes> userPages;
    auto next = static_cast<std::uint32_t>(kCataloguePage + cataloguePageCount);
    for (std::size_t i = 0; i < tables.size(); ++i) {
        definitionPages[i] = next;
        for (Bytes& page : tablePages(format, tables[i], TableKind::User, next)) {
            userPages.push_back(std::move(page));
            ++next;
        }
    }

    Bytes file = headerPage(format);
    append(file, databaseMapsPage(format));
    for (const Bytes& page : tablePages(format, catalogue(format, tables, definitionPages),
                                        TableKind::System, kCataloguePage))
        append(file, page);
    for (const Bytes& page : userPages) append(file, page);
    return file;
}

}  // namespace velkaro::jet_writer
