// The installed database against its table design.
//
// The structure is read from the database's own system tables and compared
// with tests/data/schema/expected_columns.txt, which is written from the table
// design (not from db/schema.sql). The behaviour the program relies on is
// then exercised on a small committed fixture: master deletes that cascade,
// master deletes that are refused, and the duplicate refusals. Every case
// runs in a transaction that is rolled back, so cases do not see each other.

#include "support/tempappfolder.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QScopeGuard>
#include <QTest>

#include <memory>

namespace {

const QString kConnection = QStringLiteral("schema_test");

// What the golden file says. Every list uses the line format of the file
// without its keyword, so actual and expected compare as plain strings.
struct Design {
    // A table enters this list with its first column line. Key and index lines do not add it, so a
    // table without column lines would be missing here and would fail the comparison in tables().
    QStringList tables;                          // in file order
    QHash<QString, QStringList> columns;         // "COLUMN TYPE LENGTH NULLABILITY", in order
    QHash<QString, QString> primaryKey;          // "NAME COL,COL"
    // The same columns as in primaryKey, but split up, because snapshot() needs them one by one to
    // build its row keys.
    QHash<QString, QStringList> primaryKeyColumns;
    QStringList uniqueKeys;                      // "TABLE NAME COL,COL"
    QStringList uniqueIndexes;                   // "TABLE NAME EXPRESSION"
    QStringList foreignKeys;                     // "TABLE NAME COLS PARENT COLS RULE"
};

// Reads the golden file line by line and sorts each line into one of the lists of Design. It stops
// at the first line with the wrong number of words, and the error then gives path, line number and
// text. On failure the design may be partly filled, so callers must not use it.
bool loadDesign(const QString &path, Design *design, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    int lineNo = 0;
    while (!file.atEnd()) {
        ++lineNo;
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Blank lines and lines starting with # are skipped but still counted, so the line number
        // in an error matches what an editor shows.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList t = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The second and third words tell the kinds apart: "T PRIMARY KEY PK_T A,B" gives "PRIMARY
        // KEY". Anything that matches none of the four kinds is taken as a column line. The size
        // test keeps short lines from being indexed past their end, and they are then refused in
        // the last branch.
        const QString kind = t.size() > 2 ? t[1] + QLatin1Char(' ') + t[2] : QString();
        const QString table = t[0];
        // Fills in the error and returns false, so that each branch can leave with a single return
        // statement.
        auto bad = [&] {
            *error = QStringLiteral("%1 line %2: cannot read \"%3\"").arg(path).arg(lineNo).arg(line);
            return false;
        };
        if (kind == QLatin1String("PRIMARY KEY")) {
            if (t.size() != 5)
                return bad();
            design->primaryKey.insert(table, t[3] + QLatin1Char(' ') + t[4]);
            design->primaryKeyColumns.insert(table, t[4].split(QLatin1Char(',')));
        } else if (kind == QLatin1String("UNIQUE KEY")) {
            if (t.size() != 5)
                return bad();
            // The two key words are dropped and the rest is joined with single blanks, which gives
            // the format constraints() builds from the system tables. Extra blanks in the file
            // therefore do not matter.
            design->uniqueKeys << QStringList{table, t[3], t[4]}.join(QLatin1Char(' '));
        } else if (kind == QLatin1String("UNIQUE INDEX")) {
            if (t.size() != 5)
                return bad();
            // An index expression has to be written without blanks, since a blank would split it
            // into further words and the count of five would fail. normalisedExpression() removes
            // the blanks on the database side for the same reason.
            design->uniqueIndexes << QStringList{table, t[3], t[4]}.join(QLatin1Char(' '));
        } else if (kind == QLatin1String("FOREIGN KEY")) {
            if (t.size() != 8)
                return bad();
            // Eight words in all: table, the two key words, name, own columns, parent table,
            // parent columns and delete rule. foreignKeys() puts its lines together in the same
            // order.
            design->foreignKeys << (QStringList{table} + t.mid(3)).join(QLatin1Char(' '));
        } else {
            if (t.size() != 5)
                return bad();
            // The test for a new table must come before the append below, because operator[]
            // creates the entry and the table would then never be added to the list.
            if (!design->columns.contains(table))
                design->tables << table;
            design->columns[table] << t.mid(1).join(QLatin1Char(' '));
        }
    }
    return true;
}

QString text(const QVariant &v)
{
    // NULL gets a text of its own, so that a value changing between NULL and an empty string shows
    // up as a changed row.
    if (v.isNull())
        return QStringLiteral("<null>");
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(Qt::ISODateWithMs);
    case QMetaType::QByteArray:
        // Blob content can arrive as bytes. Decoding it as UTF-8 makes it comparable with text
        // from other columns, and extraIndexes() relies on this for expression sources.
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

// System tables pad their CHAR names with blanks.
QString name(const QVariant &v) { return v.toString().trimmed(); }

// A typed null, so that it can be bound like any other text parameter and reaches the server as
// NULL. It serves both the fixture and the duplicate cases.
QVariant nullText() { return QVariant(QMetaType::fromType<QString>()); }

// "(UPPER(plant_latin_name))" -> "UPPER(PLANT_LATIN_NAME)"
QString normalisedExpression(QString source)
{
    // Blanks go before the prefix test, so that COMPUTED BY, written with a blank, is recognised
    // as the ten letters cut off below.
    source = source.simplified().remove(QLatin1Char(' ')).toUpper();
    if (source.startsWith(QLatin1String("COMPUTEDBY")))
        source = source.mid(10);
    // Each round takes off one pair of parentheses that encloses the whole text. "(UPPER(X))"
    // loses its outer pair and the next round returns "UPPER(X)", since that does not start with a
    // parenthesis.
    for (;;) {
        if (!source.startsWith(QLatin1Char('(')) || !source.endsWith(QLatin1Char(')')))
            return source;
        int depth = 0;
        // The scan leaves out the last character, because that is where the depth of an enclosing
        // pair falls to zero. In "(A)||(B)" the depth is already zero after the third character,
        // so the two outer parentheses are not a pair and the text is returned as it stands.
        for (int i = 0; i < source.size() - 1; ++i) {
            depth += source[i] == QLatin1Char('(') ? 1 : source[i] == QLatin1Char(')') ? -1 : 0;
            if (depth == 0)
                return source;   // the first parenthesis closes before the end
        }
        source = source.mid(1, source.size() - 2);
    }
}

// Declared type as the design writes it.
QString typeName(int type, int subType, int precision, int scale, const QVariant &charLength)
{
    // The server stores NUMERIC and DECIMAL as integers with a scale, and the sub type tells them
    // from plain integers: 1 is NUMERIC, 2 is DECIMAL.
    const bool exact = subType == 1 || subType == 2;
    auto exactName = [&] {
        // The scale is stored as a negative number, so its sign is turned round. Precision 15 with
        // scale -4 and sub type 1 gives "NUMERIC(15,4)".
        return QStringLiteral("%1(%2,%3)")
            .arg(subType == 1 ? QStringLiteral("NUMERIC") : QStringLiteral("DECIMAL"))
            .arg(precision).arg(-scale);
    };
    // These are the type codes of RDB$FIELDS. CHAR, VARCHAR and the blobs already carry the length
    // word of the golden format, while the other types get a dash from table().
    switch (type) {
    case 7:   return exact ? exactName() : QStringLiteral("SMALLINT");
    case 8:   return exact ? exactName() : QStringLiteral("INTEGER");
    case 16:  return exact ? exactName() : QStringLiteral("BIGINT");
    case 10:  return QStringLiteral("FLOAT");
    case 27:  return QStringLiteral("DOUBLE");
    case 12:  return QStringLiteral("DATE");
    case 13:  return QStringLiteral("TIME");
    case 35:  return QStringLiteral("TIMESTAMP");
    case 14:  return QStringLiteral("CHAR %1").arg(charLength.toInt());
    case 37:  return QStringLiteral("VARCHAR %1").arg(charLength.toInt());
    case 261: return subType == 1 ? QStringLiteral("BLOB_TEXT -") : QStringLiteral("BLOB(%1) -").arg(subType);
    // An unknown code is not an error here. It comes back as a name no design line would normally
    // hold, so the comparison fails and shows the number.
    default:  return QStringLiteral("TYPE%1").arg(type);
    }
}

// A fixture row: written as literal values, bound as parameters.
struct Row {
    QString table;
    QStringList columns;
    QVariantList values;
};

// Two or more masters per cascading table, so that each delete has rows of
// another master that must survive. Plant 3, source 32, batches 2-5 and
// customer 3 carry the rows that guard their deletes.
QList<Row> fixture()
{
    // One fixed date for the date columns keeps the snapshots the same on any day the test runs.
    const QDate d(2024, 3, 1);
    const QVariant none = nullText();
    // Rows are inserted in this order, so a master has to stand before the rows that refer to it.
    // The amounts are strings such as "12.5000" so that they do not pass through a double on the
    // way in. The keys and texts are repeated in deleteMaster_data() and duplicate_data(), and a
    // change here has to be followed there.
    return {
        {"APPLICATION_FIELDS", {"application_section_key", "application_field_sequence_key", "application_field_key",
                                "application_field_required", "application_field_data_type"},
         {"ControlLocationGrow", 0, "Greenhouse 1", 0, "STRING"}},
        {"APPLICATION_NOTES", {"note_key", "note_blob"}, {"Welcome", "<p>Spring sale</p>"}},
        {"AUTO_INCREMENT", {"AUTOINCREMENT_KEY", "AUTOINCREMENT_VALUE"}, {"PLANT", 5}},
        {"SYS_USE", {"sys_use_key", "sys_use_date1"}, {"LastBackup", QDateTime(d, QTime(9, 30))}},

        {"BUSINESS", {"business_key", "business_name", "business_sales_tax"}, {1, "Green Acres", "7.2500"}},
        {"BUSINESS", {"business_key", "business_name"}, {2, "Old Profile"}},
        {"BUSINESS_USER", {"business_key", "business_user_id_key", "business_user_value"}, {1, "Phone", "555-0100"}},
        {"BUSINESS_USER", {"business_key", "business_user_id_key", "business_user_value"}, {1, "Email", "shop@example.org"}},
        {"BUSINESS_USER", {"business_key", "business_user_id_key", "business_user_value"}, {2, "Phone", "555-0199"}},

        {"PRODUCT_CATEGORY", {"product_cat_key", "product_cat"}, {1, "Plant"}},
        {"PRODUCT_CATEGORY", {"product_cat_key", "product_cat"}, {2, "Item"}},
        {"PRODUCT_MAKEUP", {"product_cat_key", "product_makeup_sequence_key", "product_makeup"}, {1, 1, "Botanical Name"}},
        {"PRODUCT_MAKEUP", {"product_cat_key", "product_makeup_sequence_key", "product_makeup"}, {1, 2, "Size"}},
        {"PRODUCT_MAKEUP", {"product_cat_key", "product_makeup_sequence_key", "product_makeup"}, {2, 1, "Colour"}},

        {"PRICE_CATEGORY", {"price_cat_key", "price_cat"}, {1, "Shrubs"}},
        {"PRICE_CATEGORY", {"price_cat_key", "price_cat"}, {2, "Trees"}},
        {"PRICE_CATEGORY", {"price_cat_key", "price_cat"}, {3, QStringLiteral("Vivaces à fleurs")}},
        {"PRICE_CATEGORY_LEVEL", {"price_cat_key", "price_cat_level_sequence_key", "price_cat_level"}, {1, 1, "Retail"}},
        {"PRICE_CATEGORY_LEVEL", {"price_cat_key", "price_cat_level_sequence_key", "price_cat_level"}, {1, 2, "Wholesale"}},
        {"PRICE_CATEGORY_LEVEL", {"price_cat_key", "price_cat_level_sequence_key", "price_cat_level"}, {2, 1, "Contractor"}},
        {"PRICE_CATEGORY_LEVEL", {"price_cat_key", "price_cat_level_sequence_key", "price_cat_level"}, {2, 2, "Landscaper"}},
        {"PRICE_CATEGORY_BREAK", {"price_cat_key", "price_cat_break_sequence_key", "price_cat_break",
                                  "price_cat_break_by_count", "price_cat_break_by_amount"},
         {1, 0, "Retail to Wholesale", 10, "250.0000"}},
        {"PRICE_CATEGORY_BREAK", {"price_cat_key", "price_cat_break_sequence_key", "price_cat_break",
                                  "price_cat_break_by_count", "price_cat_break_by_amount"},
         {2, 0, "Contractor to Landscaper", 0, "1000.5000"}},

        {"PLANT", {"plant_key", "plant_latin_name", "plant_price_category"}, {1, "Acer rubrum", "Trees"}},
        {"PLANT", {"plant_key", "plant_latin_name", "plant_price_category", "plant_blob"},
         {2, "Quercus alba", "Trees", "<p>Slow grower</p>"}},
        {"PLANT", {"plant_key", "plant_latin_name", "plant_price_category"}, {3, "Betula nigra", "Shrubs"}},
        {"PLANT", {"plant_key", "plant_latin_name"}, {4, none}},
        {"PLANT_ALIAS", {"plant_key", "plant_alias_key"}, {1, "Red Maple"}},
        {"PLANT_ALIAS", {"plant_key", "plant_alias_key"}, {1, "Swamp Maple"}},
        {"PLANT_ALIAS", {"plant_key", "plant_alias_key"}, {2, "White Oak"}},
        {"PLANT_PROPERTIES", {"plant_key", "plant_properties_id_key", "plant_properties_value_key"}, {1, "Evergreen", "0"}},
        {"PLANT_PROPERTIES", {"plant_key", "plant_properties_id_key", "plant_properties_value_key"}, {2, "Evergreen", "0"}},
        {"PLANT_USER", {"plant_key", "plant_user_id_key", "plant_user_value_key"}, {1, "Zone", "5"}},
        {"PLANT_USER", {"plant_key", "plant_user_id_key", "plant_user_value_key"}, {2, "Zone", "4"}},
        {"PLANT_PRICE", {"plant_key", "plant_prc_item", "plant_prc_size"}, {1, "ACER00001", "1 gal"}},
        {"PLANT_PRICE", {"plant_key", "plant_prc_item", "plant_prc_size"}, {1, "ACER00002", "5 gal"}},
        {"PLANT_PRICE", {"plant_key", "plant_prc_item", "plant_prc_size"}, {2, "QUER00001", "1 gal"}},
        {"PLANT_PRICE_LEVEL", {"plant_key", "plant_prc_item", "plant_prc_level", "plant_prc_price"}, {1, "ACER00001", "Retail", "12.5000"}},
        {"PLANT_PRICE_LEVEL", {"plant_key", "plant_prc_item", "plant_prc_level", "plant_prc_price"}, {1, "ACER00001", "Wholesale", "9.7500"}},
        {"PLANT_PRICE_LEVEL", {"plant_key", "plant_prc_item", "plant_prc_level", "plant_prc_price"}, {1, "ACER00002", "Retail", none}},
        {"PLANT_PRICE_LEVEL", {"plant_key", "plant_prc_item", "plant_prc_level", "plant_prc_price"}, {2, "QUER00001", "Retail", "20.0000"}},

        {"PLANT_SOURCE", {"plant_key", "plant_src_key", "plant_src_date_collect", "plant_src_type"}, {3, 31, d, "Seed"}},
        {"PLANT_SOURCE", {"plant_key", "plant_src_key", "plant_src_date_collect", "plant_src_type"}, {3, 32, d, "Cutting"}},
        {"PLANT_SOURCE_USER", {"plant_key", "plant_src_key", "plant_src_user_id_key", "plant_src_user_value_key"}, {3, 31, "Permit", "A-1"}},
        {"PLANT_SOURCE_USER", {"plant_key", "plant_src_key", "plant_src_user_id_key", "plant_src_user_value_key"}, {3, 32, "Permit", "A-2"}},
        {"PLANT_SOURCE_DETAIL", {"plant_key", "plant_src_key", "plant_src_det_key", "plant_src_det_tray_result",
                                 "plant_src_det_btm_heat", "plant_src_det_btm_temper"},
         {3, 32, 1, none, 0, "21.50"}},
        {"PLANT_SOURCE_DETAIL", {"plant_key", "plant_src_key", "plant_src_det_key", "plant_src_det_tray_result"}, {3, 32, 2, "87.50"}},
        {"PLANT_SOURCE_DETAIL", {"plant_key", "plant_src_key", "plant_src_det_key"}, {3, 32, 3}},
        {"PLANT_SOURCE_DETAIL", {"plant_key", "plant_src_key", "plant_src_det_key"}, {3, 32, 4}},
        {"PLANT_SOURCE_DETAIL", {"plant_key", "plant_src_key", "plant_src_det_key"}, {3, 32, 5}},
        {"PLANT_SOURCE_DETAIL_STRATIFY", {"plant_key", "plant_src_key", "plant_src_det_key", "plant_src_det_strat_key",
                                          "plant_src_det_strat_days", "plant_src_det_strat_temper"},
         {3, 32, 1, 1, 30, "4.00"}},
        {"PLANT_SOURCE_DETAIL_STRATIFY", {"plant_key", "plant_src_key", "plant_src_det_key", "plant_src_det_strat_key",
                                          "plant_src_det_strat_days", "plant_src_det_strat_temper"},
         {3, 32, 1, 2, 60, "-2.50"}},
        {"PLANT_SOURCE_DETAIL_STRATIFY", {"plant_key", "plant_src_key", "plant_src_det_key", "plant_src_det_strat_key",
                                          "plant_src_det_strat_days"},
         {3, 32, 2, 1, 14}},
        {"PLANT_SOURCE_DETAIL_USER", {"plant_key", "plant_src_key", "plant_src_det_key", "plant_src_det_user_id_key",
                                      "plant_src_det_user_value_key"},
         {3, 32, 1, "Tray", "T7"}},
        {"PLANT_SOURCE_DETAIL_USER", {"plant_key", "plant_src_key", "plant_src_det_key", "plant_src_det_user_id_key",
                                      "plant_src_det_user_value_key"},
         {3, 32, 2, "Tray", "T8"}},
        {"PLANT_SOURCE_DETAIL_GRADUATE", {"plant_key", "plant_src_key", "plant_src_det_key", "plant_src_det_grd_count",
                                          "plant_src_det_grd_size", "plant_src_det_grd_date_plant",
                                          "plant_src_det_grd_location"},
         {3, 32, 2, 40, "1 gal", d, "Yard"}},
        {"PLANT_INVENTORY", {"plant_inv_key", "plant_key", "plant_src_key", "plant_src_det_key", "plant_inv_count",
                             "plant_inv_size", "plant_inv_source_region", "plant_inv_grade", "plant_inv_age",
                             "plant_inv_date_plant", "plant_inv_location"},
         {1, 3, 32, 3, 10, "1 gal", "North", "", "", d, "Yard"}},
        {"PLANT_INVENTORY_PROMOTE", {"plant_key", "plant_src_key", "plant_src_det_key", "plant_inv_pro_count",
                                     "plant_inv_pro_size", "plant_inv_pro_grade", "plant_inv_pro_age",
                                     "plant_inv_pro_date_plant", "plant_inv_pro_location"},
         {3, 32, 4, 5, "2 gal", "", "", d, "Yard"}},
        {"PLANT_INVENTORY_SHRINK", {"plant_key", "plant_inv_key", "plant_src_key", "plant_src_det_key",
                                    "plant_inv_shrnk_date", "plant_inv_shrnk_reason", "plant_inv_shrnk_count",
                                    "plant_inv_shrnk_price"},
         {3, 2, 32, 5, d, "Frost", 3, "4.1250"}},
        {"PLANT_INVENTORY_SHRINK_DELETE", {"plant_key", "plant_inv_key", "plant_src_key", "plant_src_det_key",
                                           "plant_inv_shrnk_count"},
         {3, 2, 32, 5, 1}},

        {"VENDOR", {"vndr_key", "vndr_business_name"}, {1, "Seed House"}},
        {"VENDOR", {"vndr_key", "vndr_business_name"}, {2, "Root Supply"}},
        {"VENDOR_ADDRESS", {"vndr_key", "vndr_address_id_key", "vndr_address_city"}, {1, 0, "Springfield"}},
        {"VENDOR_ADDRESS", {"vndr_key", "vndr_address_id_key", "vndr_address_city"}, {1, 1, "Shelbyville"}},
        {"VENDOR_ADDRESS", {"vndr_key", "vndr_address_id_key", "vndr_address_city"}, {2, 0, "Ogdenville"}},
        {"VENDOR_USER", {"vndr_key", "vndr_user_id_key", "vndr_user_value_key"}, {1, "Phone", "555-0111"}},
        {"VENDOR_USER", {"vndr_key", "vndr_user_id_key", "vndr_user_value_key"}, {2, "Phone", "555-0122"}},

        {"CUSTOMER", {"cstmr_key", "cstmr_last_name", "cstmr_first_name"}, {1, "Hill", "Ada"}},
        {"CUSTOMER", {"cstmr_key", "cstmr_last_name", "cstmr_first_name"}, {2, "Stone", "Ben"}},
        {"CUSTOMER", {"cstmr_key", "cstmr_business_name", "cstmr_balance_outstanding"}, {3, "Parkside Landscaping", "120.0000"}},
        {"CUSTOMER_ADDRESS", {"cstmr_key", "cstmr_address_id_key", "cstmr_address_city"}, {1, 0, "Springfield"}},
        {"CUSTOMER_ADDRESS", {"cstmr_key", "cstmr_address_id_key", "cstmr_address_city"}, {1, 2, "Capital City"}},
        {"CUSTOMER_ADDRESS", {"cstmr_key", "cstmr_address_id_key", "cstmr_address_city"}, {2, 0, "Ogdenville"}},
        {"CUSTOMER_USER", {"cstmr_key", "cstmr_user_id_key", "cstmr_user_value_key"}, {1, "PRICING", "Retail"}},
        {"CUSTOMER_USER", {"cstmr_key", "cstmr_user_id_key", "cstmr_user_value_key"}, {2, "PRICING", "Wholesale"}},
        {"CUSTOMER_ORDER", {"cstmr_key", "cstmr_ord_key", "cstmr_ord_discnt_prcnt", "cstmr_ord_total_amt",
                            "cstmr_ord_date_entry"},
         {3, 1, none, "1234.5678", QDateTime(d, QTime(10, 0))}},
        {"CUSTOMER_ORDER", {"cstmr_key", "cstmr_ord_key", "cstmr_ord_total_amt"}, {3, 2, "20.0000"}},
        {"CUSTOMER_ORDER_DETAIL", {"cstmr_key", "cstmr_ord_key", "cstmr_ord_det_key", "cstmr_ord_det_item",
                                   "cstmr_ord_det_price"},
         {3, 1, 0, "ACER00001", "12.5000"}},
        {"CUSTOMER_ORDER_DETAIL", {"cstmr_key", "cstmr_ord_key", "cstmr_ord_det_key", "cstmr_ord_det_item",
                                   "cstmr_ord_det_price"},
         {3, 1, 1, "ACER00002", none}},
        {"CUSTOMER_ORDER_DETAIL", {"cstmr_key", "cstmr_ord_key", "cstmr_ord_det_key", "cstmr_ord_det_item",
                                   "cstmr_ord_det_price"},
         {3, 2, 0, "QUER00001", "20.0000"}},
        {"CUSTOMER_ORDER_USER", {"cstmr_key", "cstmr_ord_key", "cstmr_ord_user_id_key", "cstmr_ord_user_value_key"}, {3, 1, "Rep", "Kim"}},
        {"CUSTOMER_ORDER_USER", {"cstmr_key", "cstmr_ord_key", "cstmr_ord_user_id_key", "cstmr_ord_user_value_key"}, {3, 2, "Rep", "Lee"}},
        {"CUSTOMER_ORDER_ADDRESS", {"cstmr_key", "cstmr_ord_key", "cstmr_ord_add_address_city", "cstmr_ord_add_use_name"},
         {3, 1, "Shelbyville", "True"}},
        {"CUSTOMER_ORDER_ADDRESS", {"cstmr_key", "cstmr_ord_key", "cstmr_ord_add_address_city", "cstmr_ord_add_use_name"},
         {3, 2, "Springfield", "False"}},
        {"CUSTOMER_ORDER_ADDRESS_USER", {"cstmr_key", "cstmr_ord_key", "cstmr_ord_add_user_id_key",
                                         "cstmr_ord_add_user_value_key"},
         {3, 1, "Contact", "Gate 2"}},
        {"CUSTOMER_ORDER_ADDRESS_USER", {"cstmr_key", "cstmr_ord_key", "cstmr_ord_add_user_id_key",
                                         "cstmr_ord_add_user_value_key"},
         {3, 2, "Contact", "Dock"}},
        {"PLANT_REQUEST", {"plant_key", "cstmr_ord_key", "cstmr_ord_det_item", "plant_req_size", "plant_req_count"},
         {1, 1, "ACER00001", "1 gal", 4}},
        // plant key 0: the line named no plant; requests have no key to PLANT
        {"PLANT_REQUEST", {"plant_key", "cstmr_ord_key", "cstmr_ord_det_item", "plant_req_size", "plant_req_count"},
         {0, 1, "ACER00002", "5 gal", 1}},
        {"PLANT_REQUEST", {"plant_key", "cstmr_ord_key", "cstmr_ord_det_item", "plant_req_size", "plant_req_count"},
         {2, 2, "QUER00001", "1 gal", 2}},
    };
}

// "DELETE FROM T WHERE a = ? AND b = ?": the names are the test's own, the
// key values are bound.
QString deleteStatement(const QString &table, const QStringList &keyColumns)
{
    // The conditions keep the order of the key columns, because the values are bound by position.
    // Columns a and b with the values 3 and 31 delete the row where a is 3 and b is 31.
    QStringList where;
    for (const QString &c : keyColumns)
        where << c + QStringLiteral(" = ?");
    return QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where.join(QLatin1String(" AND ")));
}

// Every row of every table, keyed "TABLE k1|k2|..." by its primary key.
using Snapshot = QMap<QString, QString>;

} // namespace

// Qt Test runs initTestCase first and cleanupTestCase last, and it calls a slot ending in _data to
// get the rows for the slot of the same name. The structure tests compare system tables with
// m_design. The behaviour tests call loadFixture(), take snapshots and work inside a transaction
// of their own.
class SchemaTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void database();
    void tables();
    void table_data();
    void table();
    void uniqueKeys();
    void extraIndexes();
    void foreignKeys();
    void noProgramObjects_data();
    void noProgramObjects();

    void deleteMaster_data();
    void deleteMaster();
    void duplicate_data();
    void duplicate();

private:
    // Reports failure by its return value alone. The reason stays in the query passed in, so the
    // caller has to read lastError() from that object.
    bool exec(QSqlQuery &q, const QString &sql, const QVariantList &values = {});
    QStringList column(const QString &sql, const QVariantList &values = {});
    QStringList indexColumns(const QString &indexName);
    // A null table name means the constraints of all user tables.
    QStringList constraints(const QString &type, const QString &table = QString());
    bool snapshot(Snapshot *out, QString *error);
    bool loadFixture();

    // Owns the folder with the database file, so it has to outlive the connection.
    // cleanupTestCase() takes them down in that order.
    std::unique_ptr<testsupport::TempAppFolder> m_folder;
    QSqlDatabase m_db;
    // Filled once in initTestCase and only read afterwards. Both the data slots and snapshot()
    // take their table names from it.
    Design m_design;
    QString m_fixtureError;   // null: not loaded yet; empty: loaded
};

bool SchemaTest::exec(QSqlQuery &q, const QString &sql, const QVariantList &values)
{
    // Placeholders are positional, so the values must come in the order of the question marks in
    // the statement.
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec();
}

// The first column of every row, trimmed. Fails the test on an error.
QStringList SchemaTest::column(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(m_db);
    QStringList out;
    if (!exec(q, sql, values)) {
        // This marks the running test as failed but does not leave the caller, which goes on with
        // an empty list.
        QTest::qFail(qPrintable(q.lastError().text() + QStringLiteral(" in ") + sql), __FILE__, __LINE__);
        return out;
    }
    while (q.next())
        out << name(q.value(0));
    return out;
}

QStringList SchemaTest::indexColumns(const QString &indexName)
{
    // The order by position matters, because the columns are joined to "A,B" and compared as text,
    // and a key over B,A is a different key. An expression index has no rows here and gives an
    // empty list.
    return column(QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = ? "
                                 "ORDER BY RDB$FIELD_POSITION"),
                  {indexName});
}

// "TABLE NAME COL,COL" for each constraint of the type on user tables.
QStringList SchemaTest::constraints(const QString &type, const QString &table)
{
    QSqlQuery q(m_db);
    // The join to RDB$RELATIONS is there for the system flag, which keeps the server's own tables
    // out. COALESCE makes a flag that was left NULL count as a user table.
    QString sql = QStringLiteral(
        "SELECT rc.RDB$RELATION_NAME, rc.RDB$CONSTRAINT_NAME, rc.RDB$INDEX_NAME "
        "FROM RDB$RELATION_CONSTRAINTS rc "
        "JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rc.RDB$RELATION_NAME "
        "WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 AND rc.RDB$CONSTRAINT_TYPE = ?");
    QVariantList values{type};
    // The test is for null and not for empty, in line with the default argument in the
    // declaration.
    if (!table.isNull()) {
        sql += QStringLiteral(" AND rc.RDB$RELATION_NAME = ?");
        values << table;
    }
    QStringList out;
    if (!exec(q, sql, values)) {
        QTest::qFail(qPrintable(q.lastError().text()), __FILE__, __LINE__);
        return out;
    }
    while (q.next())
        out << QStringList{name(q.value(0)), name(q.value(1)), indexColumns(name(q.value(2))).join(QLatin1Char(','))}
                   .join(QLatin1Char(' '));
    // The query asks for no order, so the result is sorted here and callers sort their expected
    // lists as well.
    out.sort();
    return out;
}

// Reads the whole database into one map, so that two calls can be compared row by row. It runs
// inside the transaction the caller has open and therefore sees that transaction's own uncommitted
// deletes. It returns false at the first table it cannot read, with the table's name in the error.
bool SchemaTest::snapshot(Snapshot *out, QString *error)
{
    out->clear();
    for (const QString &table : std::as_const(m_design.tables)) {
        QSqlQuery q(m_db);
        // Rows are compared as text; NUMERIC must not pass through QVariant
        // double arithmetic on its way to that text.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        // Rows are read once from front to back, so the driver need not keep earlier ones.
        q.setForwardOnly(true);
        // The table name comes from the design's fixed list, never from input.
        if (!q.exec(QStringLiteral("SELECT * FROM ") + table)) {
            *error = table + QStringLiteral(": ") + q.lastError().text();
            return false;
        }
        const int fields = q.record().count();
        // Without a primary key in the design the rows of a table would share one map key and
        // overwrite each other. table() checks that each table has the key the design gives it.
        const QStringList keyColumns = m_design.primaryKeyColumns.value(table);
        while (q.next()) {
            QStringList key, row;
            for (const QString &c : keyColumns)
                key << text(q.value(c));
            for (int i = 0; i < fields; ++i)
                row << text(q.value(i));
            // A row of BUSINESS_USER becomes the key "BUSINESS_USER 1|Phone" with its columns
            // joined as the value. The expected rows in deleteMaster_data() are written in the
            // same form, with the key columns in primary key order.
            out->insert(table + QLatin1Char(' ') + key.join(QLatin1Char('|')), row.join(QLatin1Char('|')));
        }
    }
    return true;
}

void SchemaTest::initTestCase()
{
    // A skip in initTestCase skips the whole class. A machine without the driver, or one where the
    // database cannot be created, therefore reports a skip and not a failure.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QIBASE")))
        QSKIP("Qt's Firebird driver (QIBASE) is not installed");
    m_folder = std::make_unique<testsupport::TempAppFolder>();
    QVERIFY(m_folder->isValid());
    QString reason;
    if (!m_folder->createDatabase(&reason))
        QSKIP(qPrintable(reason));

    const QString golden = QStringLiteral(VERDANTA_TEST_DATA_DIR "/schema/expected_columns.txt");
    // An unreadable golden file is a failure and not a skip, since it belongs to the test itself.
    QVERIFY2(loadDesign(golden, &m_design, &reason), qPrintable(reason));

    // The embedded engine opens the file itself; it takes no password.
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), kConnection);
    m_db.setDatabaseName(m_folder->databaseFile());
    m_db.setUserName(QStringLiteral("SYSDBA"));
    // The connection talks UTF-8, so names with accents such as the third price category reach the
    // server unchanged. Options take effect when the connection is opened, so this has to stand
    // before open().
    m_db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    QVERIFY2(m_db.open(), qPrintable(m_db.lastError().text()));
}

// The rows the behaviour tests work on, committed once. A failure here is
// reported by every test that needs them, not by the structure tests.
bool SchemaTest::loadFixture()
{
    // A null text means that no attempt has been made. Later calls skip the block and return the
    // result of the first one.
    if (m_fixtureError.isNull()) {
        // An empty but non-null text marks the attempt as made. It is set before any work, so the
        // rows are not inserted a second time, and an error stored below stays for all later
        // calls.
        m_fixtureError = QStringLiteral("");
        if (!m_db.transaction()) {
            m_fixtureError = m_db.lastError().text();
            return false;
        }
        for (const Row &row : fixture()) {
            QSqlQuery q(m_db);
            // Builds one placeholder for each column: three columns give "VALUES (?, ?, ?)". Each
            // fixture row must therefore have as many values as columns, in the same order.
            const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(row.table, row.columns.join(QLatin1String(", ")),
                                         QStringList(row.columns.size(), QStringLiteral("?")).join(QLatin1String(", ")));
            if (!exec(q, sql, row.values)) {
                m_fixtureError = QStringLiteral("fixture: ") + row.table + QStringLiteral(": ") + q.lastError().text();
                // A failed row takes the earlier ones with it, so the tables do not keep half a
                // fixture that the structure tests or a later case could meet.
                m_db.rollback();
                return false;
            }
        }
        // The rows must be committed, because the behaviour tests end with a rollback and would
        // otherwise lose them after the first case.
        if (!m_db.commit())
            m_fixtureError = m_db.lastError().text();
    }
    return m_fixtureError.isEmpty();
}

void SchemaTest::cleanupTestCase()
{
    // The connection is not valid when initTestCase skipped before adding it, and then there is
    // nothing to close.
    if (m_db.isValid()) {
        m_db.close();
        // Qt wants no QSqlDatabase object to refer to a connection when it is removed, so the
        // member is emptied first. Without this line removeDatabase() warns that the connection is
        // still in use.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(kConnection);
    }
    // The folder goes last, after the connection to the database file inside it has been closed.
    m_folder.reset();
}

void SchemaTest::database()
{
    QSqlQuery q(m_db);
    // The call to next() is part of the condition because a query stands before its first row
    // after execution, and the values below can be read only once it has moved on to it.
    QVERIFY2(q.exec(QStringLiteral("SELECT MON$PAGE_SIZE, MON$SQL_DIALECT FROM MON$DATABASE")) && q.next(),
             qPrintable(q.lastError().text()));
    QCOMPARE(q.value(0).toInt(), 16384);
    QCOMPARE(q.value(1).toInt(), 3);
    QCOMPARE(column(QStringLiteral("SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE")), QStringList{"UTF8"});
}

void SchemaTest::tables()
{
    QCOMPARE(m_design.tables.size(), 39);   // the design's count: guards the golden file itself
    // Views are listed in RDB$RELATIONS too, and a filled RDB$VIEW_BLR marks them. They are left
    // out here and looked for in noProgramObjects().
    QStringList actual = column(QStringLiteral(
        "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"));
    QStringList expected = m_design.tables;
    // Neither side has a meaningful order, as the query names none and the design keeps that of
    // the file. Sorting makes the comparison one of content.
    actual.sort();
    expected.sort();
    QCOMPARE(actual, expected);
}

void SchemaTest::table_data()
{
    QTest::addColumn<QString>("table");
    // One data row per table, named after it, so a failure names the table and the others are
    // still checked.
    for (const QString &t : std::as_const(m_design.tables))
        QTest::newRow(qPrintable(t)) << t;
}

// Column order, types, declared character lengths (never byte lengths),
// nullability and the primary key of one table.
void SchemaTest::table()
{
    QFETCH(QString, table);
    QSqlQuery q(m_db);
    // RDB$RELATION_FIELDS holds what belongs to the column in this table, and RDB$FIELDS the type
    // behind it. Sorting by field position makes the order of the columns part of the comparison.
    QVERIFY2(exec(q, QStringLiteral(
                  "SELECT rf.RDB$FIELD_NAME, f.RDB$FIELD_TYPE, f.RDB$FIELD_SUB_TYPE, f.RDB$FIELD_PRECISION, "
                  "f.RDB$FIELD_SCALE, f.RDB$CHARACTER_LENGTH, rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, "
                  "f.RDB$CHARACTER_SET_ID, rf.RDB$COLLATION_ID, f.RDB$COLLATION_ID "
                  "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                  "WHERE rf.RDB$RELATION_NAME = ? ORDER BY rf.RDB$FIELD_POSITION"),
                  {table}),
             qPrintable(q.lastError().text()));
    QStringList actual;
    while (q.next()) {
        const QString col = name(q.value(0));
        const int type = q.value(1).toInt();
        QString desc = typeName(type, q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt(), q.value(5));
        // Keeps the description at two words for types without a length: "INTEGER" becomes
        // "INTEGER -", while "VARCHAR 40" already has its blank and stays as it is.
        if (!desc.contains(QLatin1Char(' ')))
            desc += QStringLiteral(" -");
        // NOT NULL can be declared on the column or on the domain it is based on, so either flag
        // counts. A NULL flag reads as 0.
        const bool notNull = q.value(6).toInt() == 1 || q.value(7).toInt() == 1;
        actual << QStringList{col, desc, notNull ? QStringLiteral("NOT_NULL") : QStringLiteral("NULL")}
                      .join(QLatin1Char(' '));
        // Texts are UTF8 (character set 4) in its default, binary collation:
        // the four case-insensitive rules are indexes, not collations.
        if (type == 37 || type == 14 || (type == 261 && q.value(2).toInt() == 1)) {
            QVERIFY2(q.value(8).toInt() == 4, qPrintable(col + QStringLiteral(" is not UTF8")));
            // A collation can be set on the column or on its type, so both are looked at. NULL
            // also converts to 0 and passes as the default.
            QVERIFY2(q.value(9).toInt() == 0 && q.value(10).toInt() == 0,
                     qPrintable(col + QStringLiteral(" has a collation of its own")));
        }
    }
    QCOMPARE(actual, m_design.columns.value(table));

    // The comparison is with a list of one entry, so a missing primary key fails as well as one
    // with another name or another order of columns.
    QStringList pk = constraints(QStringLiteral("PRIMARY KEY"), table);
    QCOMPARE(pk, QStringList{table + QLatin1Char(' ') + m_design.primaryKey.value(table)});
}

void SchemaTest::uniqueKeys()
{
    QStringList expected = m_design.uniqueKeys;
    expected.sort();
    // No table is passed, so the unique constraints of all user tables are compared at once. One
    // too many fails just like one too few.
    QCOMPARE(constraints(QStringLiteral("UNIQUE")), expected);
}

// Indexes that back no constraint: exactly the case-insensitive unique ones.
void SchemaTest::extraIndexes()
{
    QSqlQuery q(m_db);
    // The server creates an index for each primary, unique and foreign key. NOT EXISTS takes those
    // out, since they are compared through their constraints, and what remains was created as an
    // index in its own right.
    QVERIFY2(q.exec(QStringLiteral(
                 "SELECT i.RDB$RELATION_NAME, i.RDB$INDEX_NAME, i.RDB$UNIQUE_FLAG, i.RDB$EXPRESSION_SOURCE "
                 "FROM RDB$INDICES i JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = i.RDB$RELATION_NAME "
                 "WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 AND NOT EXISTS ("
                 "  SELECT 1 FROM RDB$RELATION_CONSTRAINTS rc WHERE rc.RDB$INDEX_NAME = i.RDB$INDEX_NAME)")),
             qPrintable(q.lastError().text()));
    QStringList actual;
    while (q.next()) {
        const QString index = name(q.value(1));
        // An index over an expression has the source text and no column segments, and a plain
        // index has it the other way round. Each kind is described by what it has.
        QString what = q.value(3).isNull() ? indexColumns(index).join(QLatin1Char(','))
                                           : normalisedExpression(text(q.value(3)));
        // The prefix appears in no design line, so an index on the right expression that lost its
        // uniqueness still fails, and the message shows why.
        if (q.value(2).toInt() != 1)
            what.prepend(QStringLiteral("NOT-UNIQUE:"));
        actual << QStringList{name(q.value(0)), index, what}.join(QLatin1Char(' '));
    }
    actual.sort();
    QStringList expected = m_design.uniqueIndexes;
    expected.sort();
    QCOMPARE(actual, expected);
}

void SchemaTest::foreignKeys()
{
    QSqlQuery q(m_db);
    // One row for each foreign key: rc is the key itself, rf holds its rules, and pc is the
    // primary or unique constraint it refers to. The parent's columns are then found through the
    // index of pc.
    QVERIFY2(exec(q, QStringLiteral(
                  "SELECT rc.RDB$RELATION_NAME, rc.RDB$CONSTRAINT_NAME, rc.RDB$INDEX_NAME, "
                  "pc.RDB$RELATION_NAME, pc.RDB$INDEX_NAME, rf.RDB$DELETE_RULE, rf.RDB$UPDATE_RULE "
                  "FROM RDB$RELATION_CONSTRAINTS rc "
                  "JOIN RDB$REF_CONSTRAINTS rf ON rf.RDB$CONSTRAINT_NAME = rc.RDB$CONSTRAINT_NAME "
                  "JOIN RDB$RELATION_CONSTRAINTS pc ON pc.RDB$CONSTRAINT_NAME = rf.RDB$CONST_NAME_UQ "
                  "WHERE rc.RDB$CONSTRAINT_TYPE = ?"),
                  {QStringLiteral("FOREIGN KEY")}),
             qPrintable(q.lastError().text()));
    // Firebird records a declared NO ACTION as RESTRICT; both refuse.
    auto rule = [](const QString &r) {
        // Anything but CASCADE is reduced to NO_ACTION. This means that SET NULL or SET DEFAULT
        // would also be reported under that name.
        return r == QLatin1String("CASCADE") ? r : QStringLiteral("NO_ACTION");
    };
    QStringList actual;
    while (q.next()) {
        const QString fk = name(q.value(1));
        QCOMPARE(rule(name(q.value(6))), QStringLiteral("NO_ACTION"));   // no key is ever updated in cascade
        // Puts the line together as table, key name, own columns, parent table, parent columns and
        // delete rule, which is the order loadDesign() stores.
        actual << QStringList{name(q.value(0)), fk, indexColumns(name(q.value(2))).join(QLatin1Char(',')),
                              name(q.value(3)), indexColumns(name(q.value(4))).join(QLatin1Char(',')),
                              rule(name(q.value(5)))}
                      .join(QLatin1Char(' '));
    }
    actual.sort();
    QStringList expected = m_design.foreignKeys;
    expected.sort();
    QCOMPARE(actual, expected);
}

void SchemaTest::noProgramObjects_data()
{
    QTest::addColumn<QString>("sql");
    // The condition excludes flag 1 alone, so generators carrying other non-zero flags are
    // reported as well.
    QTest::newRow("generators") << QStringLiteral(
        "SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) <> 1");
    QTest::newRow("triggers") << QStringLiteral(
        "SELECT RDB$TRIGGER_NAME FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    QTest::newRow("procedures") << QStringLiteral(
        "SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    QTest::newRow("functions") << QStringLiteral(
        "SELECT RDB$FUNCTION_NAME FROM RDB$FUNCTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    // The counterpart to tables(): the same list with the view condition turned round, so a user
    // relation is caught by one or the other.
    QTest::newRow("views") << QStringLiteral(
        "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NOT NULL");
    // The type must be named because the same system table also holds keys and NOT NULL
    // constraints, which the design does allow.
    QTest::newRow("checks") << QStringLiteral(
        "SELECT RDB$CONSTRAINT_NAME FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_TYPE = 'CHECK'");
    // A default can sit on the column or on the domain behind it, and an identity is a mark on the
    // column. Each hit is named as table and column.
    QTest::newRow("defaults and identities") << QStringLiteral(
        "SELECT rf.RDB$RELATION_NAME || '.' || rf.RDB$FIELD_NAME "
        "FROM RDB$RELATION_FIELDS rf "
        "JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
        "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
        "WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 AND (rf.RDB$DEFAULT_SOURCE IS NOT NULL "
        "  OR f.RDB$DEFAULT_SOURCE IS NOT NULL OR rf.RDB$IDENTITY_TYPE IS NOT NULL)");
}

// Every generated key comes from AUTO_INCREMENT and every rule is the
// program's, so the server holds none of these.
void SchemaTest::noProgramObjects()
{
    QFETCH(QString, sql);
    const QStringList found = column(sql);
    // The message lists what was found, so a failure names the objects straight away.
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1String(", "))));
}

void SchemaTest::deleteMaster_data()
{
    // Each row names a master, its key and the full set of rows its delete takes, the master
    // included. The texts in gone have to match the snapshot keys letter for letter. An empty
    // refusedBy means that the delete must succeed.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("keyColumns");
    QTest::addColumn<QVariantList>("key");
    QTest::addColumn<QStringList>("gone");        // "TABLE key": the rows the delete removes
    QTest::addColumn<QString>("refusedBy");       // the guarding key; empty when the delete goes through

    // Masters whose delete cascades.
    QTest::newRow("BUSINESS") << "BUSINESS" << QStringList{"business_key"} << QVariantList{1}
        << QStringList{"BUSINESS 1", "BUSINESS_USER 1|Email", "BUSINESS_USER 1|Phone"} << "";
    QTest::newRow("PRODUCT_CATEGORY") << "PRODUCT_CATEGORY" << QStringList{"product_cat_key"} << QVariantList{1}
        << QStringList{"PRODUCT_CATEGORY 1", "PRODUCT_MAKEUP 1|1", "PRODUCT_MAKEUP 1|2"} << "";
    // The third key of this group is the break's name and not its sequence number, because the row
    // is identified by its primary key. Category 2 has levels and a break of its own that must
    // stay.
    QTest::newRow("PRICE_CATEGORY") << "PRICE_CATEGORY" << QStringList{"price_cat_key"} << QVariantList{1}
        << QStringList{"PRICE_CATEGORY 1", "PRICE_CATEGORY_LEVEL 1|1", "PRICE_CATEGORY_LEVEL 1|2",
                       "PRICE_CATEGORY_BREAK 1|Retail to Wholesale"} << "";
    // The plant's requests stay: the program guards them, not a key.
    QTest::newRow("PLANT") << "PLANT" << QStringList{"plant_key"} << QVariantList{1}
        << QStringList{"PLANT 1", "PLANT_ALIAS 1|Red Maple", "PLANT_ALIAS 1|Swamp Maple",
                       "PLANT_PROPERTIES 1|Evergreen", "PLANT_USER 1|Zone",
                       "PLANT_PRICE 1|ACER00001", "PLANT_PRICE 1|ACER00002",
                       "PLANT_PRICE_LEVEL 1|ACER00001|Retail", "PLANT_PRICE_LEVEL 1|ACER00001|Wholesale",
                       "PLANT_PRICE_LEVEL 1|ACER00002|Retail"} << "";
    // A master with a key of two columns. The other item of plant 1, ACER00002, and its price
    // level have to survive, which shows that the cascade follows both columns.
    QTest::newRow("PLANT_PRICE") << "PLANT_PRICE" << QStringList{"plant_key", "plant_prc_item"}
        << QVariantList{1, "ACER00001"}
        << QStringList{"PLANT_PRICE 1|ACER00001", "PLANT_PRICE_LEVEL 1|ACER00001|Retail",
                       "PLANT_PRICE_LEVEL 1|ACER00001|Wholesale"} << "";
    // Source 31 has a user row but no batches, and that is why it can go. Source 32 of the same
    // plant has batches and returns below as a refused case.
    QTest::newRow("PLANT_SOURCE") << "PLANT_SOURCE" << QStringList{"plant_key", "plant_src_key"}
        << QVariantList{3, 31}
        << QStringList{"PLANT_SOURCE 3|31", "PLANT_SOURCE_USER 3|31|Permit"} << "";
    // The three key columns of a batch, shared by the rows below. The values there follow the same
    // order of plant, source and batch.
    const QStringList batch{"plant_key", "plant_src_key", "plant_src_det_key"};
    // Batch 1 has just stratification and user rows, which cascade. The fixture gives batches 2 to
    // 5 the rows that refuse the delete.
    QTest::newRow("PLANT_SOURCE_DETAIL") << "PLANT_SOURCE_DETAIL" << batch << QVariantList{3, 32, 1}
        << QStringList{"PLANT_SOURCE_DETAIL 3|32|1", "PLANT_SOURCE_DETAIL_STRATIFY 3|32|1|1",
                       "PLANT_SOURCE_DETAIL_STRATIFY 3|32|1|2", "PLANT_SOURCE_DETAIL_USER 3|32|1|Tray"} << "";
    QTest::newRow("VENDOR") << "VENDOR" << QStringList{"vndr_key"} << QVariantList{1}
        << QStringList{"VENDOR 1", "VENDOR_ADDRESS 1|0", "VENDOR_ADDRESS 1|1", "VENDOR_USER 1|Phone"} << "";
    // Customer 1 has no orders, since the orders in the fixture belong to customer 3. Otherwise
    // this delete would be refused.
    QTest::newRow("CUSTOMER") << "CUSTOMER" << QStringList{"cstmr_key"} << QVariantList{1}
        << QStringList{"CUSTOMER 1", "CUSTOMER_ADDRESS 1|0", "CUSTOMER_ADDRESS 1|2", "CUSTOMER_USER 1|PRICING"} << "";
    // The first number in the request keys is the order and not the plant. The request for
    // ACER00002 has plant key 0 and still goes with order 1.
    QTest::newRow("CUSTOMER_ORDER") << "CUSTOMER_ORDER" << QStringList{"cstmr_key", "cstmr_ord_key"}
        << QVariantList{3, 1}
        << QStringList{"CUSTOMER_ORDER 3|1", "CUSTOMER_ORDER_DETAIL 3|1|0", "CUSTOMER_ORDER_DETAIL 3|1|1",
                       "CUSTOMER_ORDER_USER 3|1|Rep", "CUSTOMER_ORDER_ADDRESS 3|1",
                       "CUSTOMER_ORDER_ADDRESS_USER 3|1|Contact",
                       "PLANT_REQUEST 1|ACER00001", "PLANT_REQUEST 1|ACER00002"} << "";

    // Masters whose guarded dependants refuse the delete. A refused delete
    // takes nothing, not even the rows it would otherwise cascade to (batch 2
    // has stratification and user rows).
    QTest::newRow("plant with sources") << "PLANT" << QStringList{"plant_key"} << QVariantList{3}
        << QStringList() << "FK_PSRC_PLT";
    // The five batches of source 32 refuse this delete, so its own user row must stay too.
    QTest::newRow("source with batches") << "PLANT_SOURCE" << QStringList{"plant_key", "plant_src_key"}
        << QVariantList{3, 32} << QStringList() << "FK_PSDT_PSRC";
    QTest::newRow("batch with graduation classes") << "PLANT_SOURCE_DETAIL" << batch << QVariantList{3, 32, 2}
        << QStringList() << "FK_PSDG_PSDT";
    QTest::newRow("batch with inventory") << "PLANT_SOURCE_DETAIL" << batch << QVariantList{3, 32, 3}
        << QStringList() << "FK_PINV_PSDT";
    QTest::newRow("batch with promotions") << "PLANT_SOURCE_DETAIL" << batch << QVariantList{3, 32, 4}
        << QStringList() << "FK_PIPR_PSDT";
    // Batch 5 has a row in both shrinkage tables, and the test expects the server to name the key
    // of PLANT_INVENTORY_SHRINK.
    QTest::newRow("batch with shrinkage") << "PLANT_SOURCE_DETAIL" << batch << QVariantList{3, 32, 5}
        << QStringList() << "FK_PISH_PSDT";
    QTest::newRow("customer with orders") << "CUSTOMER" << QStringList{"cstmr_key"} << QVariantList{3}
        << QStringList() << "FK_CORD_CST";
}

// Deleting a master row removes exactly the listed rows: no row of another
// master, no row of an unrelated table, and no surviving row changes. A
// guarded delete is refused with the foreign-key text that the customer
// window looks for.
void SchemaTest::deleteMaster()
{
    // The first behaviour test to run inserts the rows and the others find them committed. This
    // stands before the transaction below because loadFixture() opens and commits one itself.
    QVERIFY2(loadFixture(), qPrintable(m_fixtureError));
    QFETCH(QString, table);
    QFETCH(QStringList, keyColumns);
    QFETCH(QVariantList, key);
    QFETCH(QStringList, gone);
    QFETCH(QString, refusedBy);

    QVERIFY(m_db.transaction());
    // The check macros return from the function when they fail, so the rollback hangs on the scope
    // and not on the last line. Without it a failed case would leave its delete open for the next
    // one.
    auto rollback = qScopeGuard([this] { m_db.rollback(); });

    Snapshot before, after;
    QString error;
    QVERIFY2(snapshot(&before, &error), qPrintable(error));
    // Checks the expected rows first, so that a misspelt key is reported as such and not as a row
    // the delete failed to remove.
    for (const QString &row : std::as_const(gone))
        QVERIFY2(before.contains(row), qPrintable(row + QStringLiteral(" is not in the fixture")));

    QSqlQuery q(m_db);
    const bool deleted = exec(q, deleteStatement(table, keyColumns), key);
    if (refusedBy.isEmpty()) {
        QVERIFY2(deleted, qPrintable(q.lastError().text()));
        // One affected row is expected, the master itself. The rows that went by cascade are found
        // by comparing the snapshots.
        QCOMPARE(q.numRowsAffected(), 1);
    } else {
        QVERIFY(!deleted);
        const QSqlError e = q.lastError();
        // -530 is the SQLCODE for a foreign key violation. Checking the code, the wording and the
        // key name together makes sure that the delete was refused by the intended guard and not
        // by some other error.
        QCOMPARE(e.nativeErrorCode(), QStringLiteral("-530"));
        QVERIFY2(e.databaseText().contains(QLatin1String("violation of FOREIGN KEY")), qPrintable(e.databaseText()));
        QVERIFY2(e.databaseText().contains(refusedBy), qPrintable(e.databaseText()));
    }

    // Taken after a refused delete as well. The list of removed rows is then expected to be empty,
    // which proves that nothing was taken before the refusal.
    QVERIFY2(snapshot(&after, &error), qPrintable(error));
    QStringList removed, changed, added;
    // Compares the two maps by key: a key that is missing afterwards was removed, and one with
    // another text was changed. The loop below goes the other way and finds keys that are new.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            removed << it.key();
        else if (after.value(it.key()) != it.value())
            changed << it.key();
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key()))
            added << it.key();
    // The map yields its keys in ascending order, so removed is already sorted and only the
    // expected list needs it.
    gone.sort();
    QCOMPARE(removed, gone);
    QCOMPARE(changed, QStringList());
    QCOMPARE(added, QStringList());
}

void SchemaTest::duplicate_data()
{
    // Each row is one insert tried against the fixture. The accepted cases stand next to the
    // refused ones to show where each rule ends, so a rule that is too strict fails as well as one
    // that is missing.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("refusedBy");   // empty: the row is accepted

    const QString counter = QStringLiteral("INSERT INTO AUTO_INCREMENT (AUTOINCREMENT_KEY, AUTOINCREMENT_VALUE) VALUES (?, ?)");
    const QString plant = QStringLiteral("INSERT INTO PLANT (plant_key, plant_latin_name) VALUES (?, ?)");
    const QString category = QStringLiteral("INSERT INTO PRICE_CATEGORY (price_cat_key, price_cat) VALUES (?, ?)");
    const QString level = QStringLiteral(
        "INSERT INTO PRICE_CATEGORY_LEVEL (price_cat_key, price_cat_level_sequence_key, price_cat_level) VALUES (?, ?, ?)");
    const QString alias = QStringLiteral("INSERT INTO PLANT_ALIAS (plant_key, plant_alias_key) VALUES (?, ?)");
    const QString makeup = QStringLiteral(
        "INSERT INTO PRODUCT_MAKEUP (product_cat_key, product_makeup_sequence_key, product_makeup) VALUES (?, ?, ?)");

    // The four names compared without regard to letter case.
    QTest::newRow("counter, other case") << counter << QVariantList{"plant", 1} << "UX_AINC_UPPER";
    QTest::newRow("counter, other name") << counter << QVariantList{"PLANT_SOURCE", 1} << "";
    // The new key 9 is free, so the name alone can be refused: in upper case it equals the "Acer
    // rubrum" of plant 1.
    QTest::newRow("latin name, other case") << plant << QVariantList{9, "ACER RUBRUM"} << "UX_PLT_LATIN";
    QTest::newRow("latin name, other name") << plant << QVariantList{9, "Acer saccharum"} << "";
    // Plant 4 already has no latin name. A unique index does not treat two NULLs as equal, so a
    // further plant without a name is accepted.
    QTest::newRow("latin name, second NULL") << plant << QVariantList{9, nullText()} << "";
    QTest::newRow("price category, other case") << category << QVariantList{9, "shrubs"} << "UX_PCAT_NAME";
    // This needs the server to fold accented letters too. Category 3 is stored with a small à, and
    // the insert has the capital one.
    QTest::newRow("price category, other case beyond ASCII") << category
        << QVariantList{9, QStringLiteral("VIVACES À FLEURS")} << "UX_PCAT_NAME";
    QTest::newRow("price category, other name") << category << QVariantList{9, "Perennials"} << "";
    // Level names are unique across all categories.
    QTest::newRow("price level, other case and category") << level << QVariantList{2, 9, "RETAIL"} << "UX_PCLV_LEVEL";
    // Sequence 9 is free in category 2, so the row shows that the refusal just above came from the
    // name and not from the key.
    QTest::newRow("price level, other name") << level << QVariantList{2, 9, "Nursery"} << "";

    // Everywhere else uniqueness is binary.
    QTest::newRow("primary key") << alias << QVariantList{1, "Red Maple"} << "PK_PALS";
    // The alias differs from the stored "Red Maple" by letter case alone and is accepted, because
    // the primary key compares the exact text.
    QTest::newRow("primary key, other case") << alias << QVariantList{1, "red maple"} << "";
    // An exact repeat also breaks the case-insensitive index on the same column. The test expects
    // the primary key to be the one named.
    QTest::newRow("primary key, text key") << counter << QVariantList{"PLANT", 9} << "PK_AINC";
    // The pair of plant 2 and ACER00001 is new, so the primary key lets it pass. The refusal comes
    // from the separate key on the item, which plant 1 already uses.
    QTest::newRow("unique item over all plants")
        << QStringLiteral("INSERT INTO PLANT_PRICE (plant_key, plant_prc_item) VALUES (?, ?)")
        << QVariantList{2, "ACER00001"} << "UQ_PPRC_ITEM";
    // Order 1 belongs to customer 3, so the pair of customer 1 and order 1 would be free. The
    // number on its own must not repeat.
    QTest::newRow("unique order number over all customers")
        << QStringLiteral("INSERT INTO CUSTOMER_ORDER (cstmr_key, cstmr_ord_key) VALUES (?, ?)")
        << QVariantList{1, 1} << "UQ_CORD_KEY";
    // "Size" is stored under category 1 and is tried here under category 2 with a free sequence
    // number, so it is the name across categories that is refused.
    QTest::newRow("unique makeup name") << makeup << QVariantList{2, 2, "Size"} << "UQ_PRMU_NAME";
    QTest::newRow("unique makeup name, other case") << makeup << QVariantList{2, 2, "SIZE"} << "";
}

// A duplicate is refused with SQLCODE -803, the code the data layer turns
// into "Key violation", and the server names the refusing key.
void SchemaTest::duplicate()
{
    QVERIFY2(loadFixture(), qPrintable(m_fixtureError));
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    QFETCH(QString, refusedBy);

    QVERIFY(m_db.transaction());
    // Accepted rows have to go as well, because several cases insert the same key 9 and would
    // otherwise collide with each other.
    auto rollback = qScopeGuard([this] { m_db.rollback(); });

    QSqlQuery q(m_db);
    const bool ok = exec(q, sql, values);
    if (refusedBy.isEmpty()) {
        QVERIFY2(ok, qPrintable(q.lastError().text()));
        // Accepted cases end here, and the guard above still takes the new row back.
        return;
    }
    QVERIFY(!ok);
    const QSqlError e = q.lastError();
    QCOMPARE(e.nativeErrorCode(), QStringLiteral("-803"));
    // The name tells which rule refused the row, as a broken primary key and a broken unique index
    // give the same code.
    QVERIFY2(e.databaseText().contains(refusedBy), qPrintable(e.databaseText()));
}

// Creates a QCoreApplication without any GUI, which is enough for Qt to load the database driver
// as a plugin.
QTEST_GUILESS_MAIN(SchemaTest)
#include "tst_schema.moc"
