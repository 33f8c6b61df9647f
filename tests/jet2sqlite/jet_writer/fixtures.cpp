// SPDX-License-Identifier: MIT
#include "fixtures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace velkaro::jet_writer {

namespace {

using enum ColumnType;

// Days since 1899-12-30.
constexpr double kFirstOrderDay = 45658.0;  // 2025-01-01

// A fixed sequence of numbers that gives the generated rows their variety.
class Sequence {
  public:
    explicit Sequence(std::uint32_t seed) : state_(seed) {}
    // A number from 0 to `bound` - 1.
    std::int64_t below(std::int64_t bound) {
        state_ = state_ * 1103515245u + 12345u;
        // The low eight bits are dropped because, with a modulus of 2^32, they repeat after at
        // most 256 steps. The 24 bits left limit the result to below 2^24. `bound` must be above
        // 0, or the remainder is undefined.
        return static_cast<std::int64_t>((state_ >> 8) % static_cast<std::uint32_t>(bound));
    }

  private:
    std::uint32_t state_;
};

Bytes patternBytes(std::size_t size, std::uint32_t seed) {
    Sequence sequence(seed);
    Bytes bytes(size);
    for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(sequence.below(256));
    return bytes;
}

std::string repeated(std::string_view sentence, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += sentence;
    return text;
}

// Returns exactly std::int64_t, so a Value made from integer(1) holds the integer alternative
// without relying on how a plain int converts to the variant.
std::int64_t integer(std::int64_t value) {
    return value;
}

Value orNull(const std::optional<double>& value) {
    if (value) return *value;
    return Null{};
}

// ---------------------------------------------------------------------------------------
// shop-jet3.mdb

constexpr std::array<std::string_view, 8> kProductKinds = {
    "Apfelsaft",  "Bergkäse",   "Roggenbrot",    "Kürbiskernöl",
    "Sauerkraut", "Leberwurst", "Zwetschgenmus", "Haferflocken"};
constexpr std::array<std::string_view, 5> kProductVariants = {"", " mild", " würzig", " bio",
                                                              " classic"};
constexpr std::array<std::string_view, 8> kQuantities = {"6 x 1 l",  "400 g", "750 g",    "250 ml",
                                                         "12 Dosen", "200 g", "6 Gläser", "1 kg"};
// 8 kinds times 5 variants give 40 products. The functions below pass a product as its index from
// 0 to 39; the ProductID in the tables is one higher.
constexpr std::size_t kProductCount = kProductKinds.size() * kProductVariants.size();

struct Customer {
    std::string_view id;
    std::string_view name;
    std::string_view city;
    std::string_view country;
};
// Orders keep pointers into this array, which stay valid because it has static storage. Each id
// fills the five characters of the columns CustomerID and Kunde.
constexpr std::array<Customer, 8> kCustomers = {{
    {"ALPEN", "Alpenhof Feinkost", "Innsbruck", "Österreich"},
    {"BAECK", "Bäckerei Sommer", "München", "Deutschland"},
    {"DOMPL", "Domplatz Markt", "Köln", "Deutschland"},
    {"GRUEN", "Grünzeug & Co.", "Zürich", "Schweiz"},
    {"HAFEN", "Hafenküche", "Hamburg", "Deutschland"},
    {"LAUBE", "Zur Laube", "Graz", "Österreich"},
    {"RHEIN", "Rheinterrassen", "Düsseldorf", "Deutschland"},
    {"SEEBL", "Seeblick Bozen", "Bozen", "Italien"},
}};
constexpr std::size_t kOrderCount = 120;

struct Employee {
    std::string_view lastName;
    std::string_view firstName;
};
// The position gives the key: entry 0 is EmployeeID 1. orders() draws numbers from 1 to 6, and
// umsaetze() subtracts 1 to find the name again.
constexpr std::array<Employee, 6> kEmployees = {{
    {"Brandstätter", "Eva"},
    {"Huber", "Jonas"},
    {"Okafor", "Ada"},
    {"Schneider", "Lena"},
    {"Weiß", "Tobias"},
    {"Núñez", "Inés"},
}};

// Counts in whole cents, from 1.50 to 49.99. Product 7 gives 7 * 733 = 5131, modulo 4850 is 281,
// plus 150 is 431, hence 4.31. Products, Order Details and Umsätze all take their prices from
// here, so they agree.
double productPrice(std::size_t product) {
    return static_cast<double>(150 + (product * 733) % 4850) / 100.0;
}

// The remainder by 8 also selects the kind, so this marks all five variants of Zwetschgenmus.
bool discontinued(std::size_t product) {
    return product % 8 == 6;
}

Table products() {
    Table table{"Products",
                {{"ProductID", LongInteger},
                 {"ProductName", Text, 40},
                 {"CategoryID", Byte},
                 {"QuantityPerUnit", Text, 20},
                 {"UnitPrice", Currency},
                 {"UnitsInStock", Integer},
                 {"UnitWeight", Double},
                 {"Discontinued", Boolean}},
                {},
                {}};
    for (std::size_t p = 0; p < kProductCount; ++p) {
        // The kind changes with every product, the variant after every eight: p = 10 takes kind 2
        // and variant 1, "Roggenbrot mild".
        const std::string name = std::string(kProductKinds[p % kProductKinds.size()]) +
                                 std::string(kProductVariants[p / kProductKinds.size()]);
        // For p = 22, 1166 modulo 130 is 126; 120 - 126 wraps in std::size_t and the cast turns it
        // back into -6. This needs a std::size_t of 64 bits. The lowest possible stock is -9.
        const auto stock = static_cast<std::int64_t>(120 - (p * 53) % 130);  // a few below 0
        // The category cycles through the five rows of categories() whatever the kind is, so each
        // CategoryID has its match there.
        table.rows.push_back({integer(static_cast<std::int64_t>(p + 1)), name,
                              integer(static_cast<std::int64_t>(1 + p % 5)),
                              std::string(kQuantities[p % kQuantities.size()]), productPrice(p),
                              stock, static_cast<double>(p + 1) / 7.0, discontinued(p)});
    }
    return table;
}

Table categories() {
    Table table{"Categories",
                {{"CategoryID", LongInteger},
                 {"CategoryName", Text, 15},
                 {"Description", Memo},
                 {"Picture", Ole}},
                {},
                {}};
    const std::string longDescription =
        repeated("Brot, Brötchen und Gebäck vom Vortag bis zum Sonntagszopf. ", 5);
    // 78 characters repeated 60 times make 4680 bytes in CP1252, more than a Jet 3 page of 2048
    // bytes, so this memo has to be chained. The 295 bytes of the description above fit on one
    // page but exceed the 64 that may stay in the row.
    const std::string chainedDescription = repeated(
        "Öle und Essige: kalt gepresst, in Flaschen zu 250 ml, 500 ml und einem Liter. ", 60);
    // The pictures cover the same cases: 40 bytes stay in the row, 1500 leave it, and 5000 need
    // several pages. Row 2 has an empty description and row 5 a Null one, which a reader must keep
    // apart.
    table.rows = {
        {integer(1), "Getränke", "Säfte, Limonaden und Tee", Null{}},
        {integer(2), "Käse", std::string(), patternBytes(40, 2)},
        {integer(3), "Backwaren", longDescription, patternBytes(1500, 3)},
        {integer(4), "Öle", chainedDescription, patternBytes(5000, 4)},
        {integer(5), "Konserven", Null{}, Null{}},
    };
    return table;
}

Table employees() {
    Table table{"Employees",
                {{"EmployeeID", LongInteger},
                 {"LastName", Text, 20},
                 {"FirstName", Text, 10},
                 {"BirthDate", DateTime},
                 {"HireDate", DateTime},
                 {"Salary", Double},
                 {"Badge", Binary, 8},
                 {"Notes", Memo},
                 {"ReportsTo", LongInteger}},
                {},
                {}};
    const std::string longNotes = repeated(
        "Leitet den Laden seit der Eröffnung; kennt jeden Lieferanten beim Vornamen. ", 32);
    for (std::size_t e = 0; e < kEmployees.size(); ++e) {
        const auto n = static_cast<double>(e);
        std::vector<Value> row = {integer(static_cast<std::int64_t>(e + 1)),
                                  std::string(kEmployees[e].lastName),
                                  std::string(kEmployees[e].firstName),
                                  24975.0 + 1111.0 * n,           // from 1968-05-17 on
                                  42000.0 + 97.0 * n + 8.5 / 24,  // at 08:30
                                  3100.0 + 412.25 * n,
                                  patternBytes(8, static_cast<std::uint32_t>(10 + e)),
                                  std::string("Kasse und Lager"),
                                  integer(1)};
        // The positions count the columns above from 0: 3 is BirthDate, 6 Badge, 7 Notes and 8
        // ReportsTo. A column inserted before them requires new numbers here.
        if (e == 0) row[7] = longNotes;
        if (e == 0) row[8] = Null{};  // the manager reports to no one
        if (e == 2) row[6] = Null{};
        if (e == 3) row[3] = Null{};
        if (e == 4) row[7] = Null{};
        table.rows.push_back(std::move(row));
    }
    return table;
}

struct Order {
    std::int64_t id;
    const Customer* customer;
    std::int64_t employee;
    double orderDay;
    std::optional<double> shippedDay;  // none while the order is open
    double freight;
};

// `product` is the index that productPrice() takes, not the ProductID. `discount` is a float like
// the Single column it ends in, so widening it to double for the cell loses nothing.
struct OrderLine {
    std::int64_t order;
    std::size_t product;
    std::int64_t quantity;
    float discount;
};

// A braced list is evaluated from left to right, so each order draws its customer, employee,
// shipping delay and freight in that order; an open order skips the delay. Adding or moving a draw
// changes what the later ones give, and with them the bytes of shop-jet3.mdb.
std::vector<Order> orders() {
    Sequence sequence(7);
    std::vector<Order> result;
    for (std::size_t o = 0; o < kOrderCount; ++o) {
        const double day = kFirstOrderDay + 3.0 * static_cast<double>(o);
        // Orders 0 to 113 are shipped, 114 to 119 are open.
        const bool shipped = o + 6 < kOrderCount;  // the last orders are still open
        // Shipping takes 1 to 5 days. Freight lies between 2.0000 and 26.9999 in steps of a
        // ten-thousandth, the finest a Currency holds.
        result.push_back({static_cast<std::int64_t>(10001 + o),
                          &kCustomers[static_cast<std::size_t>(sequence.below(kCustomers.size()))],
                          1 + sequence.below(kEmployees.size()), day,
                          shipped
                              ? std::optional(day + 1.0 + static_cast<double>(sequence.below(5)))
                              : std::nullopt,
                          2.0 + static_cast<double>(sequence.below(250000)) / 10000.0});
    }
    return result;
}

std::vector<OrderLine> orderLines(const std::vector<Order>& orders) {
    // The steps of 0.05 let umsaetze() turn a discount into a level from 0 to 5. The bound of the
    // draw below must match the size of this array.
    constexpr std::array<float, 6> kDiscounts = {0.0f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f};
    Sequence sequence(11);
    std::vector<OrderLine> lines;
    for (const Order& order : orders) {
        const std::int64_t count = 1 + sequence.below(4);
        const auto first = static_cast<std::size_t>(sequence.below(kProductCount));
        // Steps of 7 modulo 40 keep the products of one order distinct, since four lines reach an
        // offset of at most 21. From first = 30 they are 30, 37, 4 and 11.
        for (std::int64_t l = 0; l < count; ++l)
            lines.push_back(
                {order.id, (first + 7 * static_cast<std::size_t>(l)) % kProductCount,
                 1 + sequence.below(50),
                 lines.empty() ? 0.0f : kDiscounts[static_cast<std::size_t>(sequence.below(6))]});
    }
    return lines;
}

Table orderTable(const std::vector<Order>& orders) {
    Table table{"Orders",
                {{"OrderID", LongInteger},
                 {"CustomerID", Text, 5},
                 {"EmployeeID", LongInteger},
                 {"OrderDate", DateTime},
                 {"ShippedDate", DateTime},
                 {"Freight", Currency},
                 {"ShipName", Text, 40},
                 {"ShipCity", Text, 15},
                 {"ShipCountry", Text, 15}},
                {},
                {}};
    for (const Order& order : orders)
        table.rows.push_back({order.id, std::string(order.customer->id), order.employee,
                              order.orderDay, orNull(order.shippedDay), order.freight,
                              std::string(order.customer->name), std::string(order.customer->city),
                              std::string(order.customer->country)});
    return table;
}

Table orderDetails(const std::vector<OrderLine>& lines) {
    Table table{"Order Details",
                {{"OrderID", LongInteger},
                 {"ProductID", LongInteger},
                 {"UnitPrice", Currency},
                 {"Quantity", Integer},
                 {"Discount", Single}},
                {},
                {}};
    for (const OrderLine& line : lines)
        table.rows.push_back({line.order, integer(static_cast<std::int64_t>(line.product + 1)),
                              productPrice(line.product), line.quantity,
                              static_cast<double>(line.discount)});
    return table;
}

// The turnover of each order, as the shop's German bookkeeping keeps it.
Table umsaetze(const std::vector<Order>& orders, const std::vector<OrderLine>& lines) {
    Table table{"Umsätze",
                {{"Bestellnummer", LongInteger},
                 {"Kunde", Text, 5},
                 {"Buchungstag", DateTime},
                 {"Betrag", Currency},
                 {"Verkäufer", Text, 20},
                 {"Rabattstufe", Byte},
                 {"Geprüft", Boolean}},
                {},
                {}};
    for (const Order& order : orders) {
        // The amount is the freight plus the discounted lines. Ten pieces at 1.50 with a discount
        // of 0.2 and a freight of 2.00 give 2.00 + 12.00 = 14.00.
        double amount = order.freight;
        float largestDiscount = 0.0f;
        for (const OrderLine& line : lines) {
            if (line.order != order.id) continue;
            amount += productPrice(line.product) * static_cast<double>(line.quantity) *
                      (1.0 - static_cast<double>(line.discount));
            largestDiscount = std::max(largestDiscount, line.discount);
        }
        // Rounding absorbs the inexact float: 0.15f * 20 is only close to 3, and cutting it off
        // could give the level below. An order counts as Geprüft once it has shipped.
        table.rows.push_back(
            {order.id, std::string(order.customer->id), order.orderDay, amount,
             std::string(kEmployees[static_cast<std::size_t>(order.employee - 1)].lastName),
             integer(std::lround(largestDiscount * 20.0f)), order.shippedDay.has_value()});
    }
    return table;
}

std::vector<Table> shopTables() {
    // Both lists are built once and shared, so the order numbers in Order Details and Umsätze have
    // their rows in Orders.
    const std::vector<Order> allOrders = orders();
    const std::vector<OrderLine> lines = orderLines(allOrders);
    // Umsätze last: its data pages end the file.
    return {orderDetails(lines), orderTable(allOrders), products(),
            categories(),        employees(),           umsaetze(allOrders, lines)};
}

// ---------------------------------------------------------------------------------------
// dates-jet4.mdb

Table dateTest() {
    // The Description property puts a property block into the catalogue. withEmptyPropertyChunk()
    // needs exactly one in the file and throws without it.
    Table table{"DateTest",
                {{"IDCol", LongInteger},
                 {"DateTimeCol", DateTime},
                 {"DateCol", DateTime},
                 {"TimeCol", DateTime},
                 {"LongTextCol", Memo},
                 {"ShortTextCol", Text, 255}},
                {},
                {{"Description", "Dates inside and far outside the years mdbtools renders"}}};
    // Days since 1899-12-30: 2021-12-02, 9999-01-01, 1898-01-01, 1899-01-01, 1900-01-01,
    // 632-01-01 to 634-01-01, 2026-01-01 12:30:15 and a time of day alone (18:00). The
    // texts are compressed where every character allows it, UCS-2 with the euro sign and
    // in memos of more than 1024 characters; the memos lie in the row, on a long-value page
    // and chained over several.
    const std::string single = repeated("Ein Jahr voller Daten, Tag für Tag. ", 40);
    // 39 characters repeated 230 times are 8970. Above 1024 characters the text stays in UCS-2, so
    // it takes 17940 bytes and spans several Jet 4 pages of 4096.
    const std::string chained = repeated("Wie viele Tage hat das Jahr 9999? 365. ", 230);
    // 45015 is 12:30:15 in seconds (43200 + 1800 + 15), divided by the 86400 of a day.
    table.rows = {
        {integer(1), 44532.0, 44532.0, 44532.0, "Mitten im Bereich von mdbtools", "2021-12-02"},
        {integer(2), 2958101.0, 2958101.0, 2958101.0, single, "Jahr 9999"},
        {integer(3), -728.0, -363.0, 2.0, "Vor 1900 kostete der Eintritt 12 €", "Grüße aus 1898"},
        {integer(4), -463126.0, -462760.0, -462395.0, chained, std::string()},
        {integer(5), 46023.0 + 45015.0 / 86400.0, 46023.0, 0.75, "Zeile eins\r\nZeile zwei",
         Null{}},
        {integer(6), 44532.0, Null{}, 0.75, Null{}, "Nur die Zeit, 18:00 €"},
    };
    return table;
}

// Sets the length of the chunk after the property names (the values of the table itself)
// to zero.
Bytes withEmptyPropertyChunk(Bytes bytes) {
    const Bytes signature = {'M', 'R', '2', 0};
    const auto found = std::search(bytes.begin(), bytes.end(), signature.begin(), signature.end());
    // A second match would leave open which block to damage, so the search goes on behind the
    // first one and any further hit is an error.
    if (found == bytes.end() ||
        std::search(found + 1, bytes.end(), signature.begin(), signature.end()) != bytes.end())
        throw std::logic_error("the database holds no single property block to damage");
    // The length of the names chunk follows the signature and is counted from its own first byte.
    // With the signature at 1000 and a length of 30, the chunk starts at 1004 and the next one at
    // 1034.
    const auto names = static_cast<std::size_t>(found - bytes.begin()) + signature.size();
    std::size_t namesLength = 0;
    // The length is little-endian, so the loop starts at the highest byte, i = 3, and shifts it
    // up.
    for (std::size_t i = 4; i-- > 0;) namesLength = namesLength << 8 | bytes.at(names + i);
    // Only the four length bytes change; the chunk's content and the size of the file stay as they
    // are.
    std::fill_n(bytes.begin() + static_cast<long>(names + namesLength), 4, 0);
    return bytes;
}

}  // namespace

// A new fixture also needs its name in the list of jet_fixtures_test.cpp and its bytes in the test
// data, which that test compares.
std::vector<Fixture> jetFixtures() {
    Bytes dates = writeJetDatabase(JetVersion::Jet4, {dateTest()});
    // Works on a copy and must run before `dates` is moved from below. The damaged file thus
    // differs from dates-jet4.mdb in the cleared length alone.
    Bytes damaged = withEmptyPropertyChunk(dates);
    return {{"shop-jet3.mdb", writeJetDatabase(JetVersion::Jet3, shopTables())},
            {"dates-jet4.mdb", std::move(dates)},
            {"damaged-unbounded-memory.mdb", std::move(damaged)}};
}

}  // namespace velkaro::jet_writer
