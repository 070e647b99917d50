#pragma once

#include "platform/dataset/datapacket.h"
#include "platform/dataset/xmlpacketerror.h"

#include <QByteArray>
#include <QString>

namespace dataset {

// Briefcase files: a DataPacket as an XML data packet.
//
//   <?xml version="1.0" encoding="UTF-8" standalone="yes"?>
//   <DATAPACKET Version="2.0">
//    <METADATA>
//     <FIELDS>
//      <FIELD attrname="ID" fieldtype="i4" required="true"/>
//      <FIELD attrname="NAME" fieldtype="string" WIDTH="60"/>
//     </FIELDS>
//     <PARAMS PRIMARY_KEY="1" DEFAULT_ORDER="1" LCID="1033" CHANGE_LOG="2 0 4"/>
//     <INDEXES>
//      <INDEX name="UX_T_NAME" fields="NAME" options="unique caseinsensitive"/>
//     </INDEXES>
//    </METADATA>
//    <ROWDATA>
//     <ROW ID="1" NAME="Acer"/>
//     <ROW RowState="4" ID="2" NAME=""/>
//    </ROWDATA>
//   </DATAPACKET>
//
// FIELD: attrname; fieldtype and what it carries:
//   string      String, WIDTH = declared characters (required)
//   i2 i4 i8    Smallint, Integer, Largeint (read also: i1 ui1 -> Smallint,
//               ui2 -> Integer, ui4 -> Largeint)
//   r8          Float; with SUBTYPE="Money" Currency
//   fixed       BCD, fixedFMT FmtBCD: WIDTH = precision, DECIMALS = 0..4
//   date        "yyyymmdd"
//   time        "hhmmsszzz" (zzz milliseconds; "hhmmss" is read too)
//   dateTime    "yyyymmddThh:mm:sszzz" ("SQLdateTime" is read as the same;
//               without zzz is read too)
//   boolean     "TRUE" / "FALSE"
//   bin.hex     base64; SUBTYPE="Text" Memo (UTF-8 text), "Binary" Blob
// plus required="true" and readonly="true".
// Values are locale-free: "." is the decimal point; Currency and fixed
// values are written exactly ("-12.5", "12345678901234.5678").
// NULL is an absent attribute; "" is an empty text.
//
// PARAMS: PRIMARY_KEY and DEFAULT_ORDER are 1-based field ordinals
// separated by blanks; LCID; CHANGE_LOG is the change log as triples
// "row original state" (1-based ordinals into ROWDATA, 0 for none). Other
// PARAMS attributes are ignored when read.
// INDEXES (this program's own): one INDEX per unique index with its name,
// fields separated by ";" and options from "primary unique descending
// caseinsensitive".
// ROW: RowState 1 (original of a modified row), 2 (deleted), 4 (inserted),
// 8 (new values of the modified row just before it: only changed fields
// appear; RowNulls lists the 1-based ordinals of fields changed to NULL).
//
// Reading is strict and all-or-nothing: a damaged or truncated file, an
// unknown element, field type or ROW attribute, or a bad value raises
// XmlPacketError naming the file, line and column, and nothing is loaded.
// Bad values include NaN and the infinities in number fields and a text
// longer than its field's WIDTH (counted in characters). Field names must
// be what writing can write back: XML names of at most 255 characters,
// neither RowState nor RowNulls, none twice in any letter case.
// Files are UTF-8; a file without an encoding declaration that is not valid
// UTF-8 is read as Windows-1252 (which includes Latin-1), and so are files
// that declare ISO-8859-1 or Windows-1252. Writing goes through QSaveFile,
// so a failed write leaves the old file untouched.
class XmlPacket {
public:
    static DataPacket read(const QString &fileName);
    static void write(const DataPacket &packet, const QString &fileName);

    // `sourceName` stands for the file name in error messages.
    static DataPacket readFromBytes(const QByteArray &bytes, const QString &sourceName = QStringLiteral("(memory)"));
    static QByteArray writeToBytes(const DataPacket &packet);

    // True when `head` (the first bytes of a file) starts like an XML data
    // packet.
    static bool recognizes(const QByteArray &head);
};

} // namespace dataset
