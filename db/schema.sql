/*
 * Verdanta installation database: 39 tables (Firebird 3, dialect 3, UTF8).
 * Table design: SCHEMA.md of the design notes. This file holds DDL only;
 * scripts/create-database.sh wraps it in CREATE DATABASE ... COMMIT.
 *
 * - Only key columns are NOT NULL: the program writes "" for empty key and
 *   class texts, and NULL is a meaningful "empty" in numbers and dates.
 * - No generators, triggers, views, procedures, CHECKs or DEFAULTs: every
 *   generated key comes from AUTO_INCREMENT and every rule is the program's,
 *   so server and briefcase mode behave alike.
 * - Uniqueness is binary (case-sensitive) except for the four UPPER() unique
 *   indexes below.
 * - Foreign keys come last, so the order of the tables here does not matter.
 * - Money is NUMERIC(18,4): a scaled 64-bit integer, never binary floating point.
 */

CREATE TABLE APPLICATION_FIELDS (
  application_section_key        VARCHAR(40) NOT NULL,
  application_field_sequence_key INTEGER,
  application_field_key          VARCHAR(40) NOT NULL,
  application_field_required     INTEGER,
  application_field_data_type    VARCHAR(20),
  application_field_data_mask    VARCHAR(60),
  CONSTRAINT PK_AFLD PRIMARY KEY (application_section_key, application_field_key)
);

CREATE TABLE AUTO_INCREMENT (
  AUTOINCREMENT_KEY   VARCHAR(40) NOT NULL,
  AUTOINCREMENT_VALUE INTEGER,
  CONSTRAINT PK_AINC PRIMARY KEY (AUTOINCREMENT_KEY)
);

CREATE TABLE BUSINESS (
  business_key              INTEGER NOT NULL,
  business_name             VARCHAR(60),
  business_address1         VARCHAR(60),
  business_address2         VARCHAR(60),
  business_city             VARCHAR(40),
  business_state            VARCHAR(30),
  business_zip              VARCHAR(15),
  business_country          VARCHAR(40),
  business_graphic_filename VARCHAR(255),
  business_sales_tax        NUMERIC(18,4),
  business_option_printout  VARCHAR(30),
  business_option_sales_tax VARCHAR(10),
  CONSTRAINT PK_BUS PRIMARY KEY (business_key)
);

CREATE TABLE BUSINESS_USER (
  business_key         INTEGER NOT NULL,
  business_user_id_key VARCHAR(40) NOT NULL,
  business_user_value  VARCHAR(100),
  CONSTRAINT PK_BUSU PRIMARY KEY (business_key, business_user_id_key)
);

CREATE TABLE CUSTOMER (
  cstmr_key                 INTEGER NOT NULL,
  cstmr_business_name       VARCHAR(60),
  cstmr_last_name           VARCHAR(40),
  cstmr_first_name          VARCHAR(40),
  cstmr_date_entry          DATE,
  cstmr_date_modify         DATE,
  cstmr_blob                BLOB SUB_TYPE TEXT,
  cstmr_balance_outstanding NUMERIC(18,4),
  CONSTRAINT PK_CST PRIMARY KEY (cstmr_key)
);

CREATE TABLE CUSTOMER_ADDRESS (
  cstmr_key             INTEGER NOT NULL,
  cstmr_address_id_key  INTEGER NOT NULL,
  cstmr_address_1       VARCHAR(60),
  cstmr_address_2       VARCHAR(60),
  cstmr_address_city    VARCHAR(40),
  cstmr_address_state   VARCHAR(30),
  cstmr_address_zip     VARCHAR(15),
  cstmr_address_country VARCHAR(40),
  cstmr_address_use     INTEGER,
  CONSTRAINT PK_CSTA PRIMARY KEY (cstmr_key, cstmr_address_id_key)
);

CREATE TABLE CUSTOMER_ORDER (
  cstmr_key                INTEGER NOT NULL,
  cstmr_ord_key            INTEGER NOT NULL,
  cstmr_ord_discnt_prcnt   NUMERIC(18,4),
  cstmr_ord_discnt_amt     NUMERIC(18,4),
  cstmr_ord_shipping_amt   NUMERIC(18,4),
  cstmr_ord_sale_tax_prcnt NUMERIC(18,4),
  cstmr_ord_sale_tax_amt   NUMERIC(18,4),
  cstmr_ord_total_amt      NUMERIC(18,4),
  cstmr_ord_date_entry     TIMESTAMP,
  cstmr_ord_date_modify    TIMESTAMP,
  cstmr_ord_date_ship      DATE,
  cstmr_ord_date_due       DATE,
  cstmr_ord_terms          VARCHAR(60),
  cstmr_ord_po             VARCHAR(30),
  cstmr_ord_blob           BLOB SUB_TYPE TEXT,
  CONSTRAINT PK_CORD PRIMARY KEY (cstmr_key, cstmr_ord_key),
  -- One order-number sequence for all customers; PLANT_REQUEST refers to it.
  CONSTRAINT UQ_CORD_KEY UNIQUE (cstmr_ord_key)
);

CREATE TABLE CUSTOMER_ORDER_DETAIL (
  cstmr_key                    INTEGER NOT NULL,
  cstmr_ord_key                INTEGER NOT NULL,
  cstmr_ord_det_key            INTEGER NOT NULL,
  cstmr_ord_det_item           VARCHAR(20),
  cstmr_ord_det_item_category  VARCHAR(40),
  cstmr_ord_det_item_desc      VARCHAR(254),
  cstmr_ord_det_price          NUMERIC(18,4),
  cstmr_ord_det_hidden_price   NUMERIC(18,4),
  cstmr_ord_det_count          INTEGER,
  cstmr_ord_det_plant_name     VARCHAR(60),
  cstmr_ord_det_plant_source   VARCHAR(40),
  cstmr_ord_det_plant_grade    VARCHAR(40),
  cstmr_ord_det_plant_age      VARCHAR(40),
  cstmr_ord_det_plant_size     VARCHAR(40),
  cstmr_ord_det_plant_other    VARCHAR(40),
  cstmr_ord_det_nonplant_name  VARCHAR(60),
  cstmr_ord_det_nonplant_size  VARCHAR(60),
  cstmr_ord_det_nonplant_other VARCHAR(60),
  CONSTRAINT PK_CODT PRIMARY KEY (cstmr_key, cstmr_ord_key, cstmr_ord_det_key),
  -- An order holds each item at most once; its requests are keyed by item.
  CONSTRAINT UQ_CODT_ITEM UNIQUE (cstmr_key, cstmr_ord_key, cstmr_ord_det_item)
);

CREATE TABLE CUSTOMER_ORDER_USER (
  cstmr_key                INTEGER NOT NULL,
  cstmr_ord_key            INTEGER NOT NULL,
  cstmr_ord_user_id_key    VARCHAR(40) NOT NULL,
  cstmr_ord_user_value_key VARCHAR(100),
  CONSTRAINT PK_COUS PRIMARY KEY (cstmr_key, cstmr_ord_key, cstmr_ord_user_id_key)
);

CREATE TABLE CUSTOMER_ORDER_ADDRESS (
  cstmr_key                      INTEGER NOT NULL,
  cstmr_ord_key                  INTEGER NOT NULL,
  cstmr_ord_add_business_name    VARCHAR(60),
  cstmr_ord_add_last_name        VARCHAR(40),
  cstmr_ord_add_first_name       VARCHAR(40),
  cstmr_ord_add_address_1        VARCHAR(60),
  cstmr_ord_add_address_2        VARCHAR(60),
  cstmr_ord_add_address_city     VARCHAR(40),
  cstmr_ord_add_address_state    VARCHAR(30),
  cstmr_ord_add_address_zip      VARCHAR(15),
  cstmr_ord_add_address_country  VARCHAR(40),
  cstmr_ord_add_use_name         VARCHAR(10),
  cstmr_ord_add_use_other        VARCHAR(10),
  cstmr_ord_add_use_user_defined VARCHAR(10),
  CONSTRAINT PK_COAD PRIMARY KEY (cstmr_key, cstmr_ord_key)
);

CREATE TABLE CUSTOMER_ORDER_ADDRESS_USER (
  cstmr_key                    INTEGER NOT NULL,
  cstmr_ord_key                INTEGER NOT NULL,
  cstmr_ord_add_user_id_key    VARCHAR(40) NOT NULL,
  cstmr_ord_add_user_value_key VARCHAR(100),
  CONSTRAINT PK_COAU PRIMARY KEY (cstmr_key, cstmr_ord_key, cstmr_ord_add_user_id_key)
);

CREATE TABLE CUSTOMER_USER (
  cstmr_key            INTEGER NOT NULL,
  cstmr_user_id_key    VARCHAR(40) NOT NULL,
  cstmr_user_value_key VARCHAR(100),
  CONSTRAINT PK_CSTU PRIMARY KEY (cstmr_key, cstmr_user_id_key)
);

CREATE TABLE PLANT (
  plant_key            INTEGER NOT NULL,
  plant_latin_name     VARCHAR(60),
  plant_price_category VARCHAR(40),
  plant_blob           BLOB SUB_TYPE TEXT,
  CONSTRAINT PK_PLT PRIMARY KEY (plant_key)
);

CREATE TABLE PLANT_ALIAS (
  plant_key       INTEGER NOT NULL,
  plant_alias_key VARCHAR(60) NOT NULL,
  CONSTRAINT PK_PALS PRIMARY KEY (plant_key, plant_alias_key)
);

-- The batch key is always written by code, hence NOT NULL without being
-- part of the primary key.
CREATE TABLE PLANT_INVENTORY (
  plant_inv_key           INTEGER NOT NULL,
  plant_key               INTEGER NOT NULL,
  plant_src_key           INTEGER NOT NULL,
  plant_src_det_key       INTEGER NOT NULL,
  plant_inv_count         INTEGER,
  plant_inv_size          VARCHAR(40),
  plant_inv_source_region VARCHAR(40),
  plant_inv_grade         VARCHAR(40),
  plant_inv_age           VARCHAR(40),
  plant_inv_date_plant    DATE,
  plant_inv_location      VARCHAR(40),
  plant_inv_date_entry    TIMESTAMP,
  plant_inv_date_modify   TIMESTAMP,
  CONSTRAINT PK_PINV PRIMARY KEY (plant_inv_key)
);

-- The key is the target row's identity in the promotion merge; an empty
-- grade or age is stored as "" so that it still takes part in uniqueness.
CREATE TABLE PLANT_INVENTORY_PROMOTE (
  plant_key                INTEGER NOT NULL,
  plant_src_key            INTEGER NOT NULL,
  plant_src_det_key        INTEGER NOT NULL,
  plant_inv_pro_count      INTEGER,
  plant_inv_pro_size       VARCHAR(40) NOT NULL,
  plant_inv_pro_grade      VARCHAR(40) NOT NULL,
  plant_inv_pro_age        VARCHAR(40) NOT NULL,
  plant_inv_pro_date_plant DATE NOT NULL,
  plant_inv_pro_location   VARCHAR(40) NOT NULL,
  CONSTRAINT PK_PIPR PRIMARY KEY (plant_key, plant_src_key, plant_src_det_key,
    plant_inv_pro_size, plant_inv_pro_grade, plant_inv_pro_age,
    plant_inv_pro_date_plant, plant_inv_pro_location)
);

-- No key to PLANT_INVENTORY: promotion removes inventory rows without
-- looking at their adjustments, and the rows left behind are inert.
CREATE TABLE PLANT_INVENTORY_SHRINK (
  plant_key                   INTEGER NOT NULL,
  plant_inv_key               INTEGER NOT NULL,
  plant_src_key               INTEGER NOT NULL,
  plant_src_det_key           INTEGER NOT NULL,
  plant_inv_shrnk_date        DATE NOT NULL,
  plant_inv_shrnk_reason      VARCHAR(60) NOT NULL,
  plant_inv_shrnk_count       INTEGER,
  plant_inv_shrnk_price       NUMERIC(18,4),
  plant_inv_shrnk_finalized   INTEGER,
  plant_inv_shrnk_dirty_count INTEGER,
  plant_inv_shrnk_size        VARCHAR(40),
  plant_inv_shrnk_date_plant  DATE,
  plant_inv_shrnk_location    VARCHAR(40),
  CONSTRAINT PK_PISH PRIMARY KEY (plant_key, plant_inv_key, plant_src_key,
    plant_src_det_key, plant_inv_shrnk_date, plant_inv_shrnk_reason)
);

CREATE TABLE PLANT_INVENTORY_SHRINK_DELETE (
  plant_key             INTEGER NOT NULL,
  plant_inv_key         INTEGER NOT NULL,
  plant_src_key         INTEGER NOT NULL,
  plant_src_det_key     INTEGER NOT NULL,
  plant_inv_shrnk_count INTEGER,
  CONSTRAINT PK_PISD PRIMARY KEY (plant_key, plant_inv_key, plant_src_key, plant_src_det_key)
);

CREATE TABLE PLANT_PRICE (
  plant_key               INTEGER NOT NULL,
  plant_prc_item          VARCHAR(20) NOT NULL,
  plant_prc_source_region VARCHAR(40),
  plant_prc_size          VARCHAR(40),
  plant_prc_grade         VARCHAR(40),
  plant_prc_age           VARCHAR(40),
  CONSTRAINT PK_PPRC PRIMARY KEY (plant_key, plant_prc_item),
  -- An item number alone finds its plant, so numbers are unique across plants.
  CONSTRAINT UQ_PPRC_ITEM UNIQUE (plant_prc_item)
);

CREATE TABLE PLANT_PRICE_LEVEL (
  plant_key       INTEGER NOT NULL,
  plant_prc_item  VARCHAR(20) NOT NULL,
  plant_prc_level VARCHAR(40) NOT NULL,
  plant_prc_price NUMERIC(18,4),
  CONSTRAINT PK_PPLV PRIMARY KEY (plant_key, plant_prc_item, plant_prc_level)
);

CREATE TABLE PLANT_PROPERTIES (
  plant_key                  INTEGER NOT NULL,
  plant_properties_id_key    VARCHAR(40) NOT NULL,
  plant_properties_value_key VARCHAR(100),
  CONSTRAINT PK_PPRP PRIMARY KEY (plant_key, plant_properties_id_key)
);

-- plant_key is 0 when the line names no plant, so it has no foreign key.
CREATE TABLE PLANT_REQUEST (
  plant_key               INTEGER NOT NULL,
  cstmr_ord_key           INTEGER NOT NULL,
  cstmr_ord_det_item      VARCHAR(20) NOT NULL,
  plant_req_size          VARCHAR(40),
  plant_req_source_region VARCHAR(40),
  plant_req_grade         VARCHAR(40),
  plant_req_age           VARCHAR(40),
  plant_req_other         VARCHAR(40),
  plant_req_count         INTEGER,
  CONSTRAINT PK_PREQ PRIMARY KEY (cstmr_ord_key, cstmr_ord_det_item)
);

CREATE TABLE PLANT_SOURCE (
  plant_key               INTEGER NOT NULL,
  plant_src_key           INTEGER NOT NULL,
  plant_src_date_collect  DATE,
  plant_src_source_region VARCHAR(40),
  plant_src_source_vendor VARCHAR(60),
  plant_src_type          VARCHAR(20),
  plant_src_blob          BLOB SUB_TYPE TEXT,
  CONSTRAINT PK_PSRC PRIMARY KEY (plant_key, plant_src_key),
  CONSTRAINT UQ_PSRC_KEY UNIQUE (plant_src_key)
);

CREATE TABLE PLANT_SOURCE_DETAIL (
  plant_key                      INTEGER NOT NULL,
  plant_src_key                  INTEGER NOT NULL,
  plant_src_det_key              INTEGER NOT NULL,
  plant_src_det_location         VARCHAR(40),
  plant_src_det_date_planted     DATE,
  plant_src_det_tray_count       INTEGER,
  plant_src_det_tray_config      VARCHAR(40),
  plant_src_det_tray_result      NUMERIC(18,2),
  plant_src_det_grow_count       INTEGER,
  plant_src_det_media            VARCHAR(40),
  plant_src_det_btm_heat         SMALLINT,
  plant_src_det_btm_temper       NUMERIC(5,2),
  plant_src_det_sd_scarfctn      VARCHAR(40),
  plant_src_det_sd_depth         NUMERIC(5,2),
  plant_src_det_sd_depth_unit    VARCHAR(10),
  plant_src_det_sd_suface_multch VARCHAR(40),
  plant_src_det_sd_germ_date     DATE,
  plant_src_det_ct_rt_hrm        SMALLINT,
  plant_src_det_ct_rt_hrm_frmula VARCHAR(40),
  plant_src_det_ct_mist          SMALLINT,
  plant_src_det_ct_mist_per_day  INTEGER,
  plant_src_det_ct_mist_dur      INTEGER,
  plant_src_det_ct_rt_date       DATE,
  plant_src_det_br_sweat         SMALLINT,
  plant_src_det_blob             BLOB SUB_TYPE TEXT,
  CONSTRAINT PK_PSDT PRIMARY KEY (plant_key, plant_src_key, plant_src_det_key)
);

CREATE TABLE PLANT_SOURCE_DETAIL_GRADUATE (
  plant_key                    INTEGER NOT NULL,
  plant_src_key                INTEGER NOT NULL,
  plant_src_det_key            INTEGER NOT NULL,
  plant_src_det_grd_count      INTEGER,
  plant_src_det_grd_size       VARCHAR(40) NOT NULL,
  plant_src_det_grd_date_plant DATE NOT NULL,
  plant_src_det_grd_location   VARCHAR(40) NOT NULL,
  plant_src_det_grd_date_ready DATE,
  CONSTRAINT PK_PSDG PRIMARY KEY (plant_key, plant_src_key, plant_src_det_key,
    plant_src_det_grd_size, plant_src_det_grd_date_plant, plant_src_det_grd_location)
);

CREATE TABLE PLANT_SOURCE_DETAIL_STRATIFY (
  plant_key                  INTEGER NOT NULL,
  plant_src_key              INTEGER NOT NULL,
  plant_src_det_key          INTEGER NOT NULL,
  plant_src_det_strat_key    INTEGER NOT NULL,
  plant_src_det_strat_days   INTEGER,
  plant_src_det_strat_temper NUMERIC(5,2),
  CONSTRAINT PK_PSDS PRIMARY KEY (plant_key, plant_src_key, plant_src_det_key,
    plant_src_det_strat_key)
);

CREATE TABLE PLANT_SOURCE_DETAIL_USER (
  plant_key                    INTEGER NOT NULL,
  plant_src_key                INTEGER NOT NULL,
  plant_src_det_key            INTEGER NOT NULL,
  plant_src_det_user_id_key    VARCHAR(40) NOT NULL,
  plant_src_det_user_value_key VARCHAR(100),
  CONSTRAINT PK_PSDU PRIMARY KEY (plant_key, plant_src_key, plant_src_det_key,
    plant_src_det_user_id_key)
);

CREATE TABLE PLANT_SOURCE_USER (
  plant_key                INTEGER NOT NULL,
  plant_src_key            INTEGER NOT NULL,
  plant_src_user_id_key    VARCHAR(40) NOT NULL,
  plant_src_user_value_key VARCHAR(100),
  CONSTRAINT PK_PSRU PRIMARY KEY (plant_key, plant_src_key, plant_src_user_id_key)
);

CREATE TABLE PLANT_USER (
  plant_key            INTEGER NOT NULL,
  plant_user_id_key    VARCHAR(40) NOT NULL,
  plant_user_value_key VARCHAR(100),
  CONSTRAINT PK_PLTU PRIMARY KEY (plant_key, plant_user_id_key)
);

CREATE TABLE PRICE_CATEGORY (
  price_cat_key INTEGER NOT NULL,
  price_cat     VARCHAR(40),
  CONSTRAINT PK_PCAT PRIMARY KEY (price_cat_key)
);

-- The break name is the level pair ("<lower> to <higher>"); the sequence is
-- only an order and may be renumbered, so it stays out of the key.
CREATE TABLE PRICE_CATEGORY_BREAK (
  price_cat_key                INTEGER NOT NULL,
  price_cat_break_sequence_key INTEGER,
  price_cat_break              VARCHAR(84) NOT NULL,
  price_cat_break_by_count     INTEGER,
  price_cat_break_by_amount    NUMERIC(18,4),
  CONSTRAINT PK_PCBR PRIMARY KEY (price_cat_key, price_cat_break)
);

CREATE TABLE PRICE_CATEGORY_LEVEL (
  price_cat_key                INTEGER NOT NULL,
  price_cat_level_sequence_key INTEGER NOT NULL,
  price_cat_level              VARCHAR(40),
  CONSTRAINT PK_PCLV PRIMARY KEY (price_cat_key, price_cat_level_sequence_key)
);

CREATE TABLE PRODUCT_CATEGORY (
  product_cat_key INTEGER NOT NULL,
  product_cat     VARCHAR(40),
  CONSTRAINT PK_PRCT PRIMARY KEY (product_cat_key)
);

CREATE TABLE PRODUCT_MAKEUP (
  product_cat_key             INTEGER NOT NULL,
  product_makeup_sequence_key INTEGER NOT NULL,
  product_makeup              VARCHAR(40),
  CONSTRAINT PK_PRMU PRIMARY KEY (product_cat_key, product_makeup_sequence_key),
  CONSTRAINT UQ_PRMU_NAME UNIQUE (product_makeup)
);

CREATE TABLE SYS_USE (
  sys_use_key   VARCHAR(40) NOT NULL,
  sys_use_date1 TIMESTAMP,
  CONSTRAINT PK_SYSU PRIMARY KEY (sys_use_key)
);

CREATE TABLE VENDOR (
  vndr_key                 INTEGER NOT NULL,
  vndr_business_name       VARCHAR(60),
  vndr_last_name           VARCHAR(40),
  vndr_first_name          VARCHAR(40),
  vndr_date_entry          DATE,
  vndr_date_modify         DATE,
  vndr_blob                BLOB SUB_TYPE TEXT,
  vndr_balance_outstanding NUMERIC(18,4),
  CONSTRAINT PK_VND PRIMARY KEY (vndr_key)
);

CREATE TABLE VENDOR_ADDRESS (
  vndr_key             INTEGER NOT NULL,
  vndr_address_id_key  INTEGER NOT NULL,
  vndr_address_1       VARCHAR(60),
  vndr_address_2       VARCHAR(60),
  vndr_address_city    VARCHAR(40),
  vndr_address_state   VARCHAR(30),
  vndr_address_zip     VARCHAR(15),
  vndr_address_country VARCHAR(40),
  vndr_address_use     INTEGER,
  CONSTRAINT PK_VNDA PRIMARY KEY (vndr_key, vndr_address_id_key)
);

CREATE TABLE VENDOR_USER (
  vndr_key            INTEGER NOT NULL,
  vndr_user_id_key    VARCHAR(40) NOT NULL,
  vndr_user_value_key VARCHAR(100),
  CONSTRAINT PK_VNDU PRIMARY KEY (vndr_key, vndr_user_id_key)
);

CREATE TABLE APPLICATION_NOTES (
  note_key  VARCHAR(80) NOT NULL,
  note_blob BLOB SUB_TYPE TEXT,
  CONSTRAINT PK_ANOT PRIMARY KEY (note_key)
);

/*
 * Case-insensitive uniqueness. These four names are compared without regard
 * to letter case by the program, so two spellings of one name would make a
 * lookup ambiguous (or merge two counters). NULLs may repeat.
 */
CREATE UNIQUE INDEX UX_AINC_UPPER ON AUTO_INCREMENT COMPUTED BY (UPPER(AUTOINCREMENT_KEY));
CREATE UNIQUE INDEX UX_PLT_LATIN ON PLANT COMPUTED BY (UPPER(plant_latin_name));
CREATE UNIQUE INDEX UX_PCAT_NAME ON PRICE_CATEGORY COMPUTED BY (UPPER(price_cat));
CREATE UNIQUE INDEX UX_PCLV_LEVEL ON PRICE_CATEGORY_LEVEL COMPUTED BY (UPPER(price_cat_level));

/*
 * Cascades: deleting a master row removes exactly the rows that briefcase
 * mode deletes before the master, so both modes leave the same data.
 */
ALTER TABLE BUSINESS_USER ADD CONSTRAINT FK_BUSU_BUS
  FOREIGN KEY (business_key) REFERENCES BUSINESS (business_key) ON DELETE CASCADE;
ALTER TABLE PRODUCT_MAKEUP ADD CONSTRAINT FK_PRMU_PRCT
  FOREIGN KEY (product_cat_key) REFERENCES PRODUCT_CATEGORY (product_cat_key) ON DELETE CASCADE;
ALTER TABLE PRICE_CATEGORY_LEVEL ADD CONSTRAINT FK_PCLV_PCAT
  FOREIGN KEY (price_cat_key) REFERENCES PRICE_CATEGORY (price_cat_key) ON DELETE CASCADE;
ALTER TABLE PRICE_CATEGORY_BREAK ADD CONSTRAINT FK_PCBR_PCAT
  FOREIGN KEY (price_cat_key) REFERENCES PRICE_CATEGORY (price_cat_key) ON DELETE CASCADE;
ALTER TABLE PLANT_ALIAS ADD CONSTRAINT FK_PALS_PLT
  FOREIGN KEY (plant_key) REFERENCES PLANT (plant_key) ON DELETE CASCADE;
ALTER TABLE PLANT_PROPERTIES ADD CONSTRAINT FK_PPRP_PLT
  FOREIGN KEY (plant_key) REFERENCES PLANT (plant_key) ON DELETE CASCADE;
ALTER TABLE PLANT_USER ADD CONSTRAINT FK_PLTU_PLT
  FOREIGN KEY (plant_key) REFERENCES PLANT (plant_key) ON DELETE CASCADE;
ALTER TABLE PLANT_PRICE ADD CONSTRAINT FK_PPRC_PLT
  FOREIGN KEY (plant_key) REFERENCES PLANT (plant_key) ON DELETE CASCADE;
ALTER TABLE PLANT_PRICE_LEVEL ADD CONSTRAINT FK_PPLV_PPRC
  FOREIGN KEY (plant_key, plant_prc_item)
  REFERENCES PLANT_PRICE (plant_key, plant_prc_item) ON DELETE CASCADE;
ALTER TABLE PLANT_SOURCE_USER ADD CONSTRAINT FK_PSRU_PSRC
  FOREIGN KEY (plant_key, plant_src_key)
  REFERENCES PLANT_SOURCE (plant_key, plant_src_key) ON DELETE CASCADE;
ALTER TABLE PLANT_SOURCE_DETAIL_STRATIFY ADD CONSTRAINT FK_PSDS_PSDT
  FOREIGN KEY (plant_key, plant_src_key, plant_src_det_key)
  REFERENCES PLANT_SOURCE_DETAIL (plant_key, plant_src_key, plant_src_det_key) ON DELETE CASCADE;
ALTER TABLE PLANT_SOURCE_DETAIL_USER ADD CONSTRAINT FK_PSDU_PSDT
  FOREIGN KEY (plant_key, plant_src_key, plant_src_det_key)
  REFERENCES PLANT_SOURCE_DETAIL (plant_key, plant_src_key, plant_src_det_key) ON DELETE CASCADE;
ALTER TABLE VENDOR_ADDRESS ADD CONSTRAINT FK_VNDA_VND
  FOREIGN KEY (vndr_key) REFERENCES VENDOR (vndr_key) ON DELETE CASCADE;
ALTER TABLE VENDOR_USER ADD CONSTRAINT FK_VNDU_VND
  FOREIGN KEY (vndr_key) REFERENCES VENDOR (vndr_key) ON DELETE CASCADE;
ALTER TABLE CUSTOMER_ADDRESS ADD CONSTRAINT FK_CSTA_CST
  FOREIGN KEY (cstmr_key) REFERENCES CUSTOMER (cstmr_key) ON DELETE CASCADE;
ALTER TABLE CUSTOMER_USER ADD CONSTRAINT FK_CSTU_CST
  FOREIGN KEY (cstmr_key) REFERENCES CUSTOMER (cstmr_key) ON DELETE CASCADE;
ALTER TABLE CUSTOMER_ORDER_DETAIL ADD CONSTRAINT FK_CODT_CORD
  FOREIGN KEY (cstmr_key, cstmr_ord_key)
  REFERENCES CUSTOMER_ORDER (cstmr_key, cstmr_ord_key) ON DELETE CASCADE;
ALTER TABLE CUSTOMER_ORDER_USER ADD CONSTRAINT FK_COUS_CORD
  FOREIGN KEY (cstmr_key, cstmr_ord_key)
  REFERENCES CUSTOMER_ORDER (cstmr_key, cstmr_ord_key) ON DELETE CASCADE;
ALTER TABLE CUSTOMER_ORDER_ADDRESS ADD CONSTRAINT FK_COAD_CORD
  FOREIGN KEY (cstmr_key, cstmr_ord_key)
  REFERENCES CUSTOMER_ORDER (cstmr_key, cstmr_ord_key) ON DELETE CASCADE;
-- The order is the master of the ship-to user fields, not the order address:
-- they may exist without an address row.
ALTER TABLE CUSTOMER_ORDER_ADDRESS_USER ADD CONSTRAINT FK_COAU_CORD
  FOREIGN KEY (cstmr_key, cstmr_ord_key)
  REFERENCES CUSTOMER_ORDER (cstmr_key, cstmr_ord_key) ON DELETE CASCADE;
-- Requests carry only the order number; it is unique on its own (UQ_CORD_KEY).
ALTER TABLE PLANT_REQUEST ADD CONSTRAINT FK_PREQ_CORD
  FOREIGN KEY (cstmr_ord_key) REFERENCES CUSTOMER_ORDER (cstmr_ord_key) ON DELETE CASCADE;

/*
 * Guards (NO ACTION): the program refuses these master deletes itself while
 * dependent rows exist; the keys are a safety net. FK_CORD_CST is the one a
 * user meets: its "violation of FOREIGN KEY" text leads to the customer's
 * own warning.
 */
ALTER TABLE PLANT_SOURCE ADD CONSTRAINT FK_PSRC_PLT
  FOREIGN KEY (plant_key) REFERENCES PLANT (plant_key);
ALTER TABLE PLANT_SOURCE_DETAIL ADD CONSTRAINT FK_PSDT_PSRC
  FOREIGN KEY (plant_key, plant_src_key) REFERENCES PLANT_SOURCE (plant_key, plant_src_key);
ALTER TABLE PLANT_SOURCE_DETAIL_GRADUATE ADD CONSTRAINT FK_PSDG_PSDT
  FOREIGN KEY (plant_key, plant_src_key, plant_src_det_key)
  REFERENCES PLANT_SOURCE_DETAIL (plant_key, plant_src_key, plant_src_det_key);
ALTER TABLE PLANT_INVENTORY ADD CONSTRAINT FK_PINV_PSDT
  FOREIGN KEY (plant_key, plant_src_key, plant_src_det_key)
  REFERENCES PLANT_SOURCE_DETAIL (plant_key, plant_src_key, plant_src_det_key);
ALTER TABLE PLANT_INVENTORY_PROMOTE ADD CONSTRAINT FK_PIPR_PSDT
  FOREIGN KEY (plant_key, plant_src_key, plant_src_det_key)
  REFERENCES PLANT_SOURCE_DETAIL (plant_key, plant_src_key, plant_src_det_key);
ALTER TABLE PLANT_INVENTORY_SHRINK ADD CONSTRAINT FK_PISH_PSDT
  FOREIGN KEY (plant_key, plant_src_key, plant_src_det_key)
  REFERENCES PLANT_SOURCE_DETAIL (plant_key, plant_src_key, plant_src_det_key);
ALTER TABLE CUSTOMER_ORDER ADD CONSTRAINT FK_CORD_CST
  FOREIGN KEY (cstmr_key) REFERENCES CUSTOMER (cstmr_key);
