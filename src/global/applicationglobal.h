#pragma once

#include <QString>

// The program-wide variables: one instance each for the whole run. The
// constants are QStrings for ease of use; they are initialised before main()
// but not necessarily before other static objects, so no static initialiser
// may read them.
namespace ApplicationGlobal {

inline const QString ApplicationTitle = QStringLiteral("Verdanta");
inline constexpr int SplashMaxHeight = 500;
inline constexpr int SplashMaxWidth = 350;
inline const QString BackupArchiveName = QStringLiteral("Verdanta v1_Backup");
inline const QString BackupArchiveComment = QStringLiteral("VRDN v1 full backup");

// Codes of the window in front. A window that sets one keeps the code that
// was current when it was created and puts it back when it is destroyed
// (ScreenCodeScope); modules test the code before preparing data that only
// one window shows.
inline constexpr int ScreenCodeMain = 0;                 // no window in front
inline constexpr int ScreenCodeNotes = 400;
inline constexpr int ScreenCodeCalendar = 400;
inline constexpr int ScreenCodeCustomer = 2000;
inline constexpr int ScreenCodePreferences = 2100;
inline constexpr int ScreenCodePlant = 3100;
inline constexpr int ScreenCodePlantSearch = 3102;       // common-name search
inline constexpr int ScreenCodePlantSource = 3110;
inline constexpr int ScreenCodePlantSourceDetail = 3111; // batch
inline constexpr int ScreenCodeGraduate = 3112;
inline constexpr int ScreenCodeInventory = 3210;
inline constexpr int ScreenCodePromote = 3211;
inline constexpr int ScreenCodeShrink = 3212;
inline constexpr int ScreenCodeOrder = 3300;
inline constexpr int ScreenCodePlantPrice = 3310;
inline constexpr int ScreenCodeOrderCountInformation = 3310;
inline constexpr int ScreenCodeOrderPriceSelection = 3320;
inline constexpr int ScreenCodeAlternateShipping = 3330;
inline constexpr int ScreenCodeVendor = 4000;
inline constexpr int ScreenCodeMailingLabels = 8100;
inline constexpr int ScreenCodeCustomerList = 8110;
inline constexpr int ScreenCodePlantingList = 8120;
inline constexpr int ScreenCodeConnectionInformation = 9927;

inline int ActiveScreenCode = ScreenCodeMain;

inline constexpr int DataStoreNone = 0;
inline constexpr int DataStoreServer = 1;
inline constexpr int DataStoreBriefcase = 2;
inline constexpr int DataStoreConversionOffer = 3;

inline int DataStoreMode = DataStoreNone;

// Folders, each with a trailing '/'; filled by the start-up module.
inline QString ApplicationFolder;
inline QString DataFolder;     // ApplicationFolder + "DATA/"
inline QString ReportFolder;   // ApplicationFolder + "REPORT/"
inline QString HelpFolder;     // ApplicationFolder + "HELP/"
inline QString TempFolder;     // the system's temporary folder

// The program's date format settings (QDate format syntax). Every short
// date shown or parsed uses ShortDateFormat, whose separator is always
// DateSeparator ("/"). Empty until the start-up module ran.
inline QString ShortDateFormat;
inline QString DateSeparator;

inline QString DecimalCharacter;   // the locale's decimal separator
inline QString MeasureSystem;      // "Metric" or "US"

// Picture masks ('#' a digit, "[...]" optional, ';' makes the next
// character literal), built from DecimalCharacter.
inline QString MaskInteger3;
inline QString MaskDecimal3_2;
inline QString MaskDecimal3_3;
inline QString MaskDecimal7_2;
inline QString MaskDecimal7_4;
inline QString MaskInteger9;

// Text widths of table columns (declared size + 1); 0 until measured.
inline int dbpwPlantName = 0;           // PLANT.plant_latin_name
inline int dbpwPlantType = 0;           // PLANT_SOURCE.plant_src_type
inline int dbpwItemNumber = 0;          // PLANT_REQUEST.cstmr_ord_det_item
inline int dbpwPlantSize = 0;           // PLANT_REQUEST size
inline int dbpwPlantSourceRegion = 0;   // PLANT_REQUEST source region
inline int dbpwPlantGrade = 0;          // PLANT_REQUEST grade
inline int dbpwPlantAge = 0;            // PLANT_REQUEST age
inline int dbpwPlantOther = 0;          // PLANT_REQUEST other
inline int dbpwNameFirst = 0;           // CUSTOMER
inline int dbpwNameLast = 0;            // CUSTOMER
inline int dbpwNameBusiness = 0;        // CUSTOMER
inline int dbpwAddress = 0;             // CUSTOMER_ADDRESS
inline int dbpwAddressCity = 0;         // CUSTOMER_ADDRESS
inline int dbpwAddressState = 0;        // CUSTOMER_ADDRESS
inline int dbpwAddressZip = 0;          // CUSTOMER_ADDRESS
inline int dbpwAddressCountry = 0;      // CUSTOMER_ADDRESS
inline int dbpwProductDescription = 0;  // CUSTOMER_ORDER_DETAIL.cstmr_ord_det_item_desc
inline int dbpwProductCategory = 0;     // PRICE_CATEGORY.price_cat
inline int dbpwPriceBreak = 0;          // PRICE_CATEGORY_BREAK.price_cat_break
inline int dbpwUserFieldId = 0;         // CUSTOMER_USER field name
inline int dbpwUserFieldValue = 0;      // CUSTOMER_USER value

// $VERDANTA_HOME when set, else the executable's folder (a QCoreApplication
// must exist then); with a trailing '/'.
QString ResolveApplicationFolder();

// Folder with exactly one trailing '/'.
QString WithTrailingSlash(const QString &folder);

} // namespace ApplicationGlobal
