/*
 * The demonstration nursery: a small native-plant nursery with its pick
 * lists, price categories, plants, sources and batches, stock, customers,
 * vendors and two orders. scripts/demo-data.sh loads it into a fresh
 * database and writes the briefcase files from it with the program's own
 * "Generate XML".
 *
 * Every value follows the program's rules:
 * - keys come from the AUTO_INCREMENT counters, which hold the next value
 *   each would hand out (the rows at the end);
 * - item numbers are the first four letters of the latin name followed by
 *   the counter "PLANT_PRICE" + those letters in five digits;
 * - empty item-class texts are "" (graduated stock has no grade or age);
 * - a graduated batch's tray result is its stock over its grow count;
 * - order lines carry the price the pricing rule gives (the customer's
 *   level, else the worst price below every break) and the worst price as
 *   their base price; the order totals are the program's own arithmetic;
 * - order lines are numbered from 0 in item order, as the order window
 *   saves them;
 * - every plant line has its plant request.
 * No PlantCommonName entries: no window writes that section, and each entry
 * that is not a common name of the plant shows as an empty row of its
 * common names.
 * No SYS_USE row: the first start of the demonstration records the backup
 * date itself, so it never opens with an overdue-backup warning.
 */

/* ---- pick lists and field names ---- */
INSERT INTO APPLICATION_FIELDS VALUES ('PricePlantSize', 1, 'Plug', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('PricePlantSize', 2, '1 gal', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('PricePlantSize', 3, '2 gal', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('PricePlantSize', 4, '5 gal', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('PricePlantSize', 5, 'B&B 6 ft', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('PricePlantSourceRegion', 1, 'Local', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('PricePlantSourceRegion', 2, 'Coastal', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('PricePlantSourceRegion', 3, 'Mountain', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('PricePlantGrade', 1, 'A', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('PricePlantGrade', 2, 'B', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('PricePlantAge', 1, '1 yr', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('PricePlantAge', 2, '2 yr', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('PricePlantAge', 3, '3 yr', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('ControlLocationProduct', 1, 'Sales Yard A', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('ControlLocationProduct', 2, 'Sales Yard B', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('ControlLocationProduct', 3, 'Shade House', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('ControlLocationGrow', 1, 'Greenhouse 1', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('ControlLocationGrow', 2, 'Greenhouse 2', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('ControlLocationGrow', 3, 'Cold Frame', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('ControlLocationGrow', 4, 'Mist Bench', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('ControlTrayConfiguration', 1, '72 cell', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('ControlTrayConfiguration', 2, '128 cell', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('ControlTrayConfiguration', 3, 'Open flat', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('ControlMedia', 1, 'Seed mix', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('ControlMedia', 2, 'Peat-perlite 1:1', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('ControlMedia', 3, 'Bark mix', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('ControlHormoneFormula', 1, 'IBA 1000 ppm', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('ControlHormoneFormula', 2, 'IBA 3000 ppm', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('ControlScarification', 1, 'None', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('ControlScarification', 2, 'Hot water soak', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('ControlScarification', 3, 'Sandpaper', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('ControlMultch', 1, 'Grit', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('ControlMultch', 2, 'Vermiculite', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('PropertiesPlant', 1, 'Native', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('PropertiesPlant', 2, 'Deer Resistant', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('PropertiesPlant', 3, 'Drought Tolerant', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('PropertiesPlant', 4, 'Attracts Pollinators', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('UserBusiness', 1, 'Phone', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('UserBusiness', 2, 'Nursery License', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('UserCustomer', 1, 'PRICING', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('UserCustomer', 2, 'Phone', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('UserCustomer', 3, 'Email', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('UserCustomerOrder', 1, 'Salesperson', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('UserCustomerOrderAddress', 1, 'Contact Phone', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('UserPlant', 1, 'Hardiness Zone', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('UserPlant', 2, 'Mature Height', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('UserPlantSource', 1, 'Collection Permit', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('UserPlantSourceDetail', 1, 'Seed Lot', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('UserVendor', 1, 'Phone', 0, 'STRING', NULL);
INSERT INTO APPLICATION_FIELDS VALUES ('UserVendor', 2, 'Account Number', 0, 'STRING', NULL);

/* ---- the business profile ---- */
INSERT INTO BUSINESS VALUES (1, 'Cedar Hollow Native Nursery', '1480 Cedar Hollow Road', NULL, 'Middlebury',
  'VT', '05753', 'United States', NULL, 6.0000, 'Use this information', 'STATE');
INSERT INTO BUSINESS_USER VALUES (1, 'Phone', '(802) 555-0100');
INSERT INTO BUSINESS_USER VALUES (1, 'Nursery License', 'VT-NL-00412');

/* ---- price categories, their levels and breaks ---- */
INSERT INTO PRICE_CATEGORY VALUES (1, 'Trees');
INSERT INTO PRICE_CATEGORY VALUES (2, 'Shrubs');
INSERT INTO PRICE_CATEGORY VALUES (3, 'Perennials');
INSERT INTO PRICE_CATEGORY_LEVEL VALUES (1, 1, 'Tree Retail');
INSERT INTO PRICE_CATEGORY_LEVEL VALUES (1, 2, 'Tree Wholesale');
INSERT INTO PRICE_CATEGORY_LEVEL VALUES (2, 1, 'Shrub Retail');
INSERT INTO PRICE_CATEGORY_LEVEL VALUES (2, 2, 'Shrub Volume');
INSERT INTO PRICE_CATEGORY_LEVEL VALUES (2, 3, 'Shrub Trade');
INSERT INTO PRICE_CATEGORY_LEVEL VALUES (3, 1, 'Perennial Retail');
INSERT INTO PRICE_CATEGORY_LEVEL VALUES (3, 2, 'Perennial Flat');
INSERT INTO PRICE_CATEGORY_BREAK VALUES (1, 0, 'Tree Retail to Tree Wholesale', 25, 1000.0000);
INSERT INTO PRICE_CATEGORY_BREAK VALUES (2, 0, 'Shrub Retail to Shrub Volume', 10, 250.0000);
INSERT INTO PRICE_CATEGORY_BREAK VALUES (2, 1, 'Shrub Volume to Shrub Trade', 50, 1000.0000);
INSERT INTO PRICE_CATEGORY_BREAK VALUES (3, 0, 'Perennial Retail to Perennial Flat', 12, 100.0000);

/* ---- product categories and their makeup ---- */
INSERT INTO PRODUCT_CATEGORY VALUES (1, 'Plant');
INSERT INTO PRODUCT_CATEGORY VALUES (2, 'Item');
INSERT INTO PRODUCT_MAKEUP VALUES (1, 1, 'Botanical Name');
INSERT INTO PRODUCT_MAKEUP VALUES (1, 2, 'Size');
INSERT INTO PRODUCT_MAKEUP VALUES (1, 3, 'Source Region');
INSERT INTO PRODUCT_MAKEUP VALUES (1, 4, 'Grade');
INSERT INTO PRODUCT_MAKEUP VALUES (1, 5, 'Age');
INSERT INTO PRODUCT_MAKEUP VALUES (2, 1, 'Name');

/* ---- plants and their common names ---- */
INSERT INTO PLANT VALUES (1, 'Acer rubrum', 'Trees', '<p>Fast grower for wet sites; brilliant red fall colour. Our seed is collected from the river flats below the nursery.</p>');
INSERT INTO PLANT VALUES (2, 'Acer saccharum', 'Trees', '<p>Slow to establish; keep out of road salt.</p>');
INSERT INTO PLANT VALUES (3, 'Quercus alba', 'Trees', '<p>Acorns sown fresh in the cold frame each October.</p>');
INSERT INTO PLANT VALUES (4, 'Quercus rubra', 'Trees', NULL);
INSERT INTO PLANT VALUES (5, 'Betula nigra', 'Trees', '<p>Bought in as bare-root liners.</p>');
INSERT INTO PLANT VALUES (6, 'Cercis canadensis', 'Trees', NULL);
INSERT INTO PLANT VALUES (7, 'Amelanchier arborea', 'Trees', NULL);
INSERT INTO PLANT VALUES (8, 'Nyssa sylvatica', 'Trees', NULL);
INSERT INTO PLANT VALUES (9, 'Liriodendron tulipifera', 'Trees', NULL);
INSERT INTO PLANT VALUES (10, 'Taxodium distichum', 'Trees', NULL);
INSERT INTO PLANT VALUES (11, 'Cornus sericea', 'Shrubs', '<p>Roots readily from hardwood cuttings under mist.</p>');
INSERT INTO PLANT VALUES (12, 'Viburnum dentatum', 'Shrubs', NULL);
INSERT INTO PLANT VALUES (13, 'Ilex verticillata', 'Shrubs', '<p>Sell female plants with one male per five.</p>');
INSERT INTO PLANT VALUES (14, 'Hamamelis virginiana', 'Shrubs', NULL);
INSERT INTO PLANT VALUES (15, 'Aronia melanocarpa', 'Shrubs', NULL);
INSERT INTO PLANT VALUES (16, 'Clethra alnifolia', 'Shrubs', NULL);
INSERT INTO PLANT VALUES (17, 'Cephalanthus occidentalis', 'Shrubs', NULL);
INSERT INTO PLANT VALUES (18, 'Sambucus canadensis', 'Shrubs', NULL);
INSERT INTO PLANT VALUES (19, 'Rhus typhina', 'Shrubs', NULL);
INSERT INTO PLANT VALUES (20, 'Rosa carolina', 'Shrubs', NULL);
INSERT INTO PLANT VALUES (21, 'Echinacea purpurea', 'Perennials', '<p>Best seller at the spring open house.</p>');
INSERT INTO PLANT VALUES (22, 'Rudbeckia hirta', 'Perennials', NULL);
INSERT INTO PLANT VALUES (23, 'Asclepias tuberosa', 'Perennials', '<p>Monarch host plant; resents root disturbance, sell as plugs.</p>');
INSERT INTO PLANT VALUES (24, 'Monarda fistulosa', 'Perennials', NULL);
INSERT INTO PLANT VALUES (25, 'Baptisia australis', 'Perennials', NULL);
INSERT INTO PLANT VALUES (26, 'Aquilegia canadensis', 'Perennials', NULL);
INSERT INTO PLANT VALUES (27, 'Lobelia cardinalis', 'Perennials', NULL);
INSERT INTO PLANT VALUES (28, 'Iris versicolor', 'Perennials', NULL);
INSERT INTO PLANT VALUES (29, 'Symphyotrichum novae-angliae', 'Perennials', NULL);
INSERT INTO PLANT VALUES (30, 'Schizachyrium scoparium', 'Perennials', NULL);

INSERT INTO PLANT_ALIAS VALUES (1, 'Red Maple');
INSERT INTO PLANT_ALIAS VALUES (1, 'Swamp Maple');
INSERT INTO PLANT_ALIAS VALUES (2, 'Sugar Maple');
INSERT INTO PLANT_ALIAS VALUES (3, 'White Oak');
INSERT INTO PLANT_ALIAS VALUES (4, 'Northern Red Oak');
INSERT INTO PLANT_ALIAS VALUES (5, 'River Birch');
INSERT INTO PLANT_ALIAS VALUES (6, 'Eastern Redbud');
INSERT INTO PLANT_ALIAS VALUES (7, 'Downy Serviceberry');
INSERT INTO PLANT_ALIAS VALUES (7, 'Juneberry');
INSERT INTO PLANT_ALIAS VALUES (8, 'Black Gum');
INSERT INTO PLANT_ALIAS VALUES (8, 'Tupelo');
INSERT INTO PLANT_ALIAS VALUES (9, 'Tulip Tree');
INSERT INTO PLANT_ALIAS VALUES (10, 'Bald Cypress');
INSERT INTO PLANT_ALIAS VALUES (11, 'Red Osier Dogwood');
INSERT INTO PLANT_ALIAS VALUES (12, 'Arrowwood Viburnum');
INSERT INTO PLANT_ALIAS VALUES (13, 'Winterberry');
INSERT INTO PLANT_ALIAS VALUES (14, 'Witch Hazel');
INSERT INTO PLANT_ALIAS VALUES (15, 'Black Chokeberry');
INSERT INTO PLANT_ALIAS VALUES (16, 'Sweet Pepperbush');
INSERT INTO PLANT_ALIAS VALUES (17, 'Buttonbush');
INSERT INTO PLANT_ALIAS VALUES (18, 'American Elderberry');
INSERT INTO PLANT_ALIAS VALUES (19, 'Staghorn Sumac');
INSERT INTO PLANT_ALIAS VALUES (20, 'Pasture Rose');
INSERT INTO PLANT_ALIAS VALUES (21, 'Purple Coneflower');
INSERT INTO PLANT_ALIAS VALUES (22, 'Black-eyed Susan');
INSERT INTO PLANT_ALIAS VALUES (23, 'Butterfly Weed');
INSERT INTO PLANT_ALIAS VALUES (24, 'Wild Bergamot');
INSERT INTO PLANT_ALIAS VALUES (25, 'Blue False Indigo');
INSERT INTO PLANT_ALIAS VALUES (26, 'Wild Columbine');
INSERT INTO PLANT_ALIAS VALUES (27, 'Cardinal Flower');
INSERT INTO PLANT_ALIAS VALUES (28, 'Blue Flag Iris');
INSERT INTO PLANT_ALIAS VALUES (29, 'New England Aster');
INSERT INTO PLANT_ALIAS VALUES (30, 'Little Bluestem');

INSERT INTO PLANT_USER VALUES (1, 'Hardiness Zone', '3-9');
INSERT INTO PLANT_USER VALUES (1, 'Mature Height', '40-60 ft');
INSERT INTO PLANT_USER VALUES (3, 'Hardiness Zone', '3-9');
INSERT INTO PLANT_USER VALUES (3, 'Mature Height', '50-80 ft');
INSERT INTO PLANT_USER VALUES (21, 'Hardiness Zone', '3-8');
INSERT INTO PLANT_USER VALUES (21, 'Mature Height', '2-4 ft');
INSERT INTO PLANT_PROPERTIES VALUES (1, 'Native', '1');
INSERT INTO PLANT_PROPERTIES VALUES (1, 'Deer Resistant', '0');
INSERT INTO PLANT_PROPERTIES VALUES (1, 'Drought Tolerant', '0');
INSERT INTO PLANT_PROPERTIES VALUES (1, 'Attracts Pollinators', '1');
INSERT INTO PLANT_PROPERTIES VALUES (11, 'Native', '1');
INSERT INTO PLANT_PROPERTIES VALUES (11, 'Deer Resistant', '0');
INSERT INTO PLANT_PROPERTIES VALUES (11, 'Drought Tolerant', '0');
INSERT INTO PLANT_PROPERTIES VALUES (11, 'Attracts Pollinators', '1');
INSERT INTO PLANT_PROPERTIES VALUES (21, 'Native', '1');
INSERT INTO PLANT_PROPERTIES VALUES (21, 'Deer Resistant', '1');
INSERT INTO PLANT_PROPERTIES VALUES (21, 'Drought Tolerant', '1');
INSERT INTO PLANT_PROPERTIES VALUES (21, 'Attracts Pollinators', '1');
INSERT INTO PLANT_PROPERTIES VALUES (23, 'Native', '1');
INSERT INTO PLANT_PROPERTIES VALUES (23, 'Deer Resistant', '1');
INSERT INTO PLANT_PROPERTIES VALUES (23, 'Drought Tolerant', '1');
INSERT INTO PLANT_PROPERTIES VALUES (23, 'Attracts Pollinators', '1');

/* ---- price items and their prices per level ---- */
INSERT INTO PLANT_PRICE VALUES (1, 'Acer00001', 'Local', '5 gal', '', '');
INSERT INTO PLANT_PRICE VALUES (1, 'Acer00002', 'Local', '2 gal', '', '');
INSERT INTO PLANT_PRICE VALUES (2, 'Acer00003', 'Mountain', '5 gal', 'A', '2 yr');
INSERT INTO PLANT_PRICE VALUES (3, 'Quer00001', 'Local', '5 gal', 'A', '3 yr');
INSERT INTO PLANT_PRICE VALUES (4, 'Quer00002', 'Local', '5 gal', 'A', '2 yr');
INSERT INTO PLANT_PRICE VALUES (5, 'Betu00001', 'Mountain', '2 gal', '', '');
INSERT INTO PLANT_PRICE VALUES (6, 'Cerc00001', 'Local', '2 gal', 'A', '1 yr');
INSERT INTO PLANT_PRICE VALUES (11, 'Corn00001', 'Coastal', '2 gal', '', '');
INSERT INTO PLANT_PRICE VALUES (11, 'Corn00002', 'Coastal', 'Plug', '', '');
INSERT INTO PLANT_PRICE VALUES (12, 'Vibu00001', 'Local', '2 gal', '', '');
INSERT INTO PLANT_PRICE VALUES (13, 'Ilex00001', 'Local', '2 gal', 'A', '2 yr');
INSERT INTO PLANT_PRICE VALUES (21, 'Echi00001', 'Local', '1 gal', '', '');
INSERT INTO PLANT_PRICE VALUES (21, 'Echi00002', 'Local', 'Plug', '', '');
INSERT INTO PLANT_PRICE VALUES (22, 'Rudb00001', 'Local', '1 gal', 'A', '1 yr');
INSERT INTO PLANT_PRICE VALUES (23, 'Ascl00001', 'Local', 'Plug', 'A', '1 yr');
INSERT INTO PLANT_PRICE VALUES (24, 'Mona00001', 'Local', '1 gal', 'A', '1 yr');
INSERT INTO PLANT_PRICE VALUES (27, 'Lobe00001', 'Coastal', '1 gal', 'A', '1 yr');

INSERT INTO PLANT_PRICE_LEVEL VALUES (1, 'Acer00001', 'Tree Retail', 45.0000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (1, 'Acer00001', 'Tree Wholesale', 36.0000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (1, 'Acer00002', 'Tree Retail', 26.0000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (1, 'Acer00002', 'Tree Wholesale', 20.8000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (2, 'Acer00003', 'Tree Retail', 48.0000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (2, 'Acer00003', 'Tree Wholesale', 38.4000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (3, 'Quer00001', 'Tree Retail', 52.0000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (3, 'Quer00001', 'Tree Wholesale', 41.6000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (4, 'Quer00002', 'Tree Retail', 49.0000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (4, 'Quer00002', 'Tree Wholesale', 39.2000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (5, 'Betu00001', 'Tree Retail', 28.0000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (5, 'Betu00001', 'Tree Wholesale', 22.4000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (6, 'Cerc00001', 'Tree Retail', 32.0000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (6, 'Cerc00001', 'Tree Wholesale', 25.6000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (11, 'Corn00001', 'Shrub Retail', 18.0000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (11, 'Corn00001', 'Shrub Volume', 15.3000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (11, 'Corn00001', 'Shrub Trade', 13.5000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (11, 'Corn00002', 'Shrub Retail', 4.5000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (11, 'Corn00002', 'Shrub Volume', 3.8000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (11, 'Corn00002', 'Shrub Trade', 3.4000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (12, 'Vibu00001', 'Shrub Retail', 21.0000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (12, 'Vibu00001', 'Shrub Volume', 17.8500);
INSERT INTO PLANT_PRICE_LEVEL VALUES (12, 'Vibu00001', 'Shrub Trade', 15.7500);
INSERT INTO PLANT_PRICE_LEVEL VALUES (13, 'Ilex00001', 'Shrub Retail', 24.0000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (13, 'Ilex00001', 'Shrub Volume', 20.4000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (13, 'Ilex00001', 'Shrub Trade', 18.0000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (21, 'Echi00001', 'Perennial Retail', 9.5000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (21, 'Echi00001', 'Perennial Flat', 7.6000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (21, 'Echi00002', 'Perennial Retail', 3.7500);
INSERT INTO PLANT_PRICE_LEVEL VALUES (21, 'Echi00002', 'Perennial Flat', 3.0000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (22, 'Rudb00001', 'Perennial Retail', 8.5000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (22, 'Rudb00001', 'Perennial Flat', 6.8000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (23, 'Ascl00001', 'Perennial Retail', 4.2500);
INSERT INTO PLANT_PRICE_LEVEL VALUES (23, 'Ascl00001', 'Perennial Flat', 3.4000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (24, 'Mona00001', 'Perennial Retail', 8.7500);
INSERT INTO PLANT_PRICE_LEVEL VALUES (24, 'Mona00001', 'Perennial Flat', 7.0000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (27, 'Lobe00001', 'Perennial Retail', 10.5000);
INSERT INTO PLANT_PRICE_LEVEL VALUES (27, 'Lobe00001', 'Perennial Flat', 8.4000);

/* ---- vendors ---- */
INSERT INTO VENDOR VALUES (1, 'Allegheny Seed Co.', 'Webb', 'Harlan', NULL, NULL, '<p>Wild-collected seed with provenance records.</p>', NULL);
INSERT INTO VENDOR VALUES (2, 'Blue Ridge Liners', 'Carver', 'Ruth', NULL, NULL, NULL, NULL);
INSERT INTO VENDOR VALUES (3, 'Coastal Plain Natives', 'Ortega', 'Tomas', NULL, NULL, NULL, NULL);
INSERT INTO VENDOR_ADDRESS VALUES (1, 0, 'PO Box 212', NULL, 'Bedford', 'PA', '15522', 'United States', 0);
INSERT INTO VENDOR_ADDRESS VALUES (1, 1, '88 Mill Run Road', NULL, 'Bedford', 'PA', '15522', 'United States', 0);
INSERT INTO VENDOR_ADDRESS VALUES (2, 0, '3020 Laurel Fork Road', NULL, 'Floyd', 'VA', '24091', 'United States', 0);
INSERT INTO VENDOR_ADDRESS VALUES (3, 0, '15 Salt Marsh Lane', 'Unit 4', 'Lewes', 'DE', '19958', 'United States', 0);
INSERT INTO VENDOR_USER VALUES (1, 'Phone', '(814) 555-0190');
INSERT INTO VENDOR_USER VALUES (1, 'Account Number', 'CH-4471');
INSERT INTO VENDOR_USER VALUES (2, 'Phone', '(540) 555-0122');
INSERT INTO VENDOR_USER VALUES (3, 'Account Number', 'CPN-0093');

/* ---- plant sources (lots) and their batches ----
 * 1 Acer rubrum, seed, stratified, graduated: 210 of 250 = 84.00 %
 * 2 Echinacea purpurea, seed, two stratification steps, graduated: 630 of 700 = 90.00 %
 * 3 Cornus sericea, cuttings under mist, graduated: 180 of 216 = 83.33 %
 * 4 Iris versicolor, bulbs (rhizomes), one class waiting to graduate
 * 5 Betula nigra, bare root, graduated: 48 of 50 = 96.00 %
 * 6 Quercus alba, seed in the cold frame, still stratifying
 * 7 Viburnum dentatum, other (layering), graduated: 40 of 45 = 88.89 %
 */
INSERT INTO PLANT_SOURCE VALUES (1, 1, '2025-10-05', 'Local', 'Allegheny Seed Co.', 'Seed', '<p>Seed from the river-flat trees, cleaned and dried the same week.</p>');
INSERT INTO PLANT_SOURCE VALUES (21, 2, '2025-09-20', 'Local', 'Allegheny Seed Co.', 'Seed', NULL);
INSERT INTO PLANT_SOURCE VALUES (11, 3, '2026-03-02', 'Coastal', 'Coastal Plain Natives', 'Cutting', NULL);
INSERT INTO PLANT_SOURCE VALUES (28, 4, '2026-04-01', 'Coastal', 'Coastal Plain Natives', 'Bulb', NULL);
INSERT INTO PLANT_SOURCE VALUES (5, 5, '2026-03-20', 'Mountain', 'Blue Ridge Liners', 'Bare Root', NULL);
INSERT INTO PLANT_SOURCE VALUES (3, 6, '2025-10-12', 'Local', 'Allegheny Seed Co.', 'Seed', NULL);
INSERT INTO PLANT_SOURCE VALUES (12, 7, '2026-05-05', 'Local', 'Blue Ridge Liners', 'Other', '<p>Layered from stock plants.</p>');
INSERT INTO PLANT_SOURCE_USER VALUES (1, 1, 'Collection Permit', 'VT-ANR-2025-118');
INSERT INTO PLANT_SOURCE_USER VALUES (3, 6, 'Collection Permit', 'VT-ANR-2025-131');

INSERT INTO PLANT_SOURCE_DETAIL VALUES (1, 1, 1, 'Greenhouse 1', '2026-02-10', 4, '72 cell', 84.00, 250,
  'Seed mix', 1, 21.00, 'None', 0.50, 'cm', 'Grit', '2026-03-01', 0, NULL, 0, NULL, NULL, NULL, 0,
  '<p>Even germination after stratification.</p>');
INSERT INTO PLANT_SOURCE_DETAIL VALUES (21, 2, 1, 'Greenhouse 2', '2026-01-15', 6, '128 cell', 90.00, 700,
  'Seed mix', 1, 20.00, 'None', 0.30, 'cm', 'Vermiculite', '2026-02-02', 0, NULL, 0, NULL, NULL, NULL, 0, NULL);
INSERT INTO PLANT_SOURCE_DETAIL VALUES (11, 3, 1, 'Mist Bench', '2026-03-04', 3, '72 cell', 83.33, 216,
  'Peat-perlite 1:1', 1, 22.00, NULL, NULL, NULL, NULL, NULL, 1, 'IBA 3000 ppm', 1, 12, 8, '2026-04-10', 0, NULL);
INSERT INTO PLANT_SOURCE_DETAIL VALUES (28, 4, 1, 'Cold Frame', '2026-04-03', 2, 'Open flat', NULL, 80,
  'Bark mix', 0, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, NULL, 0, NULL);
INSERT INTO PLANT_SOURCE_DETAIL VALUES (5, 5, 1, 'Greenhouse 1', '2026-03-22', 1, 'Open flat', 96.00, 50,
  'Bark mix', 0, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, NULL, 1, '<p>Sweated two weeks before potting.</p>');
INSERT INTO PLANT_SOURCE_DETAIL VALUES (3, 6, 1, 'Cold Frame', '2025-11-01', 8, 'Open flat', NULL, 300,
  'Seed mix', 0, NULL, 'None', 2.50, 'cm', 'Vermiculite', NULL, 0, NULL, 0, NULL, NULL, NULL, 0, NULL);
INSERT INTO PLANT_SOURCE_DETAIL VALUES (12, 7, 1, 'Greenhouse 2', '2026-05-06', 1, 'Open flat', 88.89, 45,
  'Bark mix', 0, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, NULL, 0, NULL);

INSERT INTO PLANT_SOURCE_DETAIL_STRATIFY VALUES (1, 1, 1, 1, 60, 4.00);
INSERT INTO PLANT_SOURCE_DETAIL_STRATIFY VALUES (21, 2, 1, 1, 30, 5.00);
INSERT INTO PLANT_SOURCE_DETAIL_STRATIFY VALUES (21, 2, 1, 2, 14, 20.00);
INSERT INTO PLANT_SOURCE_DETAIL_STRATIFY VALUES (3, 6, 1, 1, 90, 3.00);
INSERT INTO PLANT_SOURCE_DETAIL_USER VALUES (21, 2, 1, 'Seed Lot', 'EP-25-07');
INSERT INTO PLANT_SOURCE_DETAIL_USER VALUES (1, 1, 1, 'Seed Lot', 'AR-25-02');
INSERT INTO PLANT_SOURCE_DETAIL_GRADUATE VALUES (28, 4, 1, 70, '1 gal', '2026-06-01', 'Shade House', '2027-04-15');

/* ---- stock: the graduated classes; plug coneflowers lost 10 to damping off ---- */
INSERT INTO PLANT_INVENTORY VALUES (1, 1, 1, 1, 150, '2 gal', 'Local', '', '', '2026-05-15', 'Sales Yard A', '2026-05-15 10:00:00', '2026-05-15 10:00:00');
INSERT INTO PLANT_INVENTORY VALUES (2, 1, 1, 1, 60, '5 gal', 'Local', '', '', '2026-05-15', 'Sales Yard B', '2026-05-15 10:00:00', '2026-05-15 10:00:00');
INSERT INTO PLANT_INVENTORY VALUES (3, 21, 2, 1, 400, '1 gal', 'Local', '', '', '2026-04-20', 'Sales Yard A', '2026-04-20 15:30:00', '2026-04-20 15:30:00');
INSERT INTO PLANT_INVENTORY VALUES (4, 21, 2, 1, 220, 'Plug', 'Local', '', '', '2026-04-20', 'Shade House', '2026-04-20 15:30:00', '2026-05-02 08:45:00');
INSERT INTO PLANT_INVENTORY VALUES (5, 11, 3, 1, 100, '2 gal', 'Coastal', '', '', '2026-06-01', 'Sales Yard B', '2026-06-01 11:10:00', '2026-06-01 11:10:00');
INSERT INTO PLANT_INVENTORY VALUES (6, 11, 3, 1, 80, 'Plug', 'Coastal', '', '', '2026-06-01', 'Shade House', '2026-06-01 11:10:00', '2026-06-01 11:10:00');
INSERT INTO PLANT_INVENTORY VALUES (7, 5, 5, 1, 48, '2 gal', 'Mountain', '', '', '2026-05-01', 'Sales Yard A', '2026-05-01 09:20:00', '2026-05-01 09:20:00');
INSERT INTO PLANT_INVENTORY VALUES (8, 12, 7, 1, 40, '2 gal', 'Local', '', '', '2026-08-15', 'Sales Yard B', '2026-08-15 14:00:00', '2026-08-15 14:00:00');
INSERT INTO PLANT_INVENTORY_SHRINK VALUES (21, 4, 2, 1, '2026-05-02', 'Damping off', 10, 3.7500, 10, 0, 'Plug', '2026-04-20', 'Shade House');

/* ---- customers: address 0 mailing, 1 shipping, 2 other ---- */
INSERT INTO CUSTOMER VALUES (1, 'Riverbend Landscaping', 'Cole', 'Daniel', NULL, NULL, '<p>Landscape contractor; buys trees by the dozen in spring.</p>', NULL);
INSERT INTO CUSTOMER VALUES (2, NULL, 'Ellison', 'Margaret', NULL, NULL, NULL, NULL);
INSERT INTO CUSTOMER VALUES (3, 'Millbrook Garden Club', 'Haverford', 'June', NULL, NULL, '<p>Plant sale every May.</p>', NULL);
INSERT INTO CUSTOMER VALUES (4, 'Town of Westfield Parks Dept.', 'Pryor', 'Alan', NULL, NULL, NULL, NULL);
INSERT INTO CUSTOMER VALUES (5, NULL, 'Okafor', 'Chinedu', NULL, NULL, NULL, NULL);
INSERT INTO CUSTOMER_ADDRESS VALUES (1, 0, 'PO Box 77', NULL, 'Vergennes', 'VT', '05491', 'United States', 0);
INSERT INTO CUSTOMER_ADDRESS VALUES (1, 1, '402 Depot Street', 'Yard 3', 'Vergennes', 'VT', '05491', 'United States', 0);
INSERT INTO CUSTOMER_ADDRESS VALUES (1, 2, '19 Main Street', 'Suite 2', 'Burlington', 'VT', '05401', 'United States', 0);
INSERT INTO CUSTOMER_ADDRESS VALUES (2, 0, '7 Cobble Hill Road', NULL, 'Salisbury', 'VT', '05769', 'United States', 0);
INSERT INTO CUSTOMER_ADDRESS VALUES (3, 0, 'c/o Town Hall', '1 Library Lane', 'Millbrook', 'NY', '12545', 'United States', 0);
INSERT INTO CUSTOMER_ADDRESS VALUES (4, 0, '59 Court Street', NULL, 'Westfield', 'MA', '01085', 'United States', 0);
INSERT INTO CUSTOMER_ADDRESS VALUES (4, 1, 'Parks Garage, 200 Servistar Drive', NULL, 'Westfield', 'MA', '01085', 'United States', 0);
INSERT INTO CUSTOMER_ADDRESS VALUES (5, 0, '311 Elm Street', 'Apt 5', 'Middlebury', 'VT', '05753', 'United States', 0);
INSERT INTO CUSTOMER_USER VALUES (1, 'PRICING', 'Tree Wholesale');
INSERT INTO CUSTOMER_USER VALUES (1, 'Phone', '(802) 555-0143');
INSERT INTO CUSTOMER_USER VALUES (1, 'Email', 'orders@riverbend.example');
INSERT INTO CUSTOMER_USER VALUES (2, 'Phone', '(802) 555-0178');
INSERT INTO CUSTOMER_USER VALUES (3, 'Email', 'plantsale@millbrookgc.example');
INSERT INTO CUSTOMER_USER VALUES (4, 'PRICING', 'Shrub Trade');
INSERT INTO CUSTOMER_USER VALUES (4, 'Phone', '(413) 555-0109');

/* ---- orders ----
 * 1 Riverbend Landscaping, at its level Tree Wholesale:
 *   10 x 36.00 + 12 x 22.40 + 6 x 41.60 = 878.40; shipping 75.00; no discount, no tax
 *   (resale): total 953.40.
 * 2 Margaret Ellison, no level, counts and amount below every break, so the worst
 *   (retail) prices: 3 x 9.50 + 2 x 18.00 = 64.50; 10 % discount 6.45, net 58.05;
 *   6 % tax 3.4830, 61.53; no shipping: total 61.53. Shipped to her other house.
 */
INSERT INTO CUSTOMER_ORDER VALUES (1, 1, NULL, 0.0000, 75.0000, NULL, 0.0000, 953.4000,
  '2026-12-01 09:15:00', '2026-12-01 09:15:00', '2027-04-20', '2027-04-15', 'Net 30', 'RL-2291',
  '<p>Deliver to the Depot Street yard; call a day ahead.</p>');
INSERT INTO CUSTOMER_ORDER VALUES (2, 2, 10.0000, 6.4500, 0.0000, 6.0000, 3.4830, 61.5300,
  '2026-12-10 14:30:00', '2026-12-10 14:30:00', '2027-05-03', '2027-05-01', 'Paid in full', NULL, NULL);
INSERT INTO CUSTOMER_ORDER_DETAIL VALUES (1, 1, 0, 'Acer00001', 'Plant', 'Acer rubrum Local 5 gal', 36.0000, 45.0000, 10,
  'Acer rubrum', 'Local', '', '', '5 gal', '', NULL, NULL, NULL);
INSERT INTO CUSTOMER_ORDER_DETAIL VALUES (1, 1, 1, 'Betu00001', 'Plant', 'Betula nigra Mountain 2 gal', 22.4000, 28.0000, 12,
  'Betula nigra', 'Mountain', '', '', '2 gal', '', NULL, NULL, NULL);
INSERT INTO CUSTOMER_ORDER_DETAIL VALUES (1, 1, 2, 'Quer00001', 'Plant', 'Quercus alba Local A 3 yr 5 gal', 41.6000, 52.0000, 6,
  'Quercus alba', 'Local', 'A', '3 yr', '5 gal', '', NULL, NULL, NULL);
INSERT INTO CUSTOMER_ORDER_DETAIL VALUES (2, 2, 1, 'Echi00001', 'Plant', 'Echinacea purpurea Local 1 gal', 9.5000, 9.5000, 3,
  'Echinacea purpurea', 'Local', '', '', '1 gal', '', NULL, NULL, NULL);
INSERT INTO CUSTOMER_ORDER_DETAIL VALUES (2, 2, 0, 'Corn00001', 'Plant', 'Cornus sericea Coastal 2 gal', 18.0000, 18.0000, 2,
  'Cornus sericea', 'Coastal', '', '', '2 gal', '', NULL, NULL, NULL);
INSERT INTO PLANT_REQUEST VALUES (1, 1, 'Acer00001', '5 gal', 'Local', '', '', '', 10);
INSERT INTO PLANT_REQUEST VALUES (5, 1, 'Betu00001', '2 gal', 'Mountain', '', '', '', 12);
INSERT INTO PLANT_REQUEST VALUES (3, 1, 'Quer00001', '5 gal', 'Local', 'A', '3 yr', '', 6);
INSERT INTO PLANT_REQUEST VALUES (21, 2, 'Echi00001', '1 gal', 'Local', '', '', '', 3);
INSERT INTO PLANT_REQUEST VALUES (11, 2, 'Corn00001', '2 gal', 'Coastal', '', '', '', 2);
INSERT INTO CUSTOMER_ORDER_USER VALUES (1, 1, 'Salesperson', 'Dana Whitcomb');
INSERT INTO CUSTOMER_ORDER_USER VALUES (2, 2, 'Salesperson', 'Sam Ortiz');
INSERT INTO CUSTOMER_ORDER_ADDRESS VALUES (2, 2, NULL, 'Ellison', 'Margaret', '22 Orchard Lane', NULL, 'Bristol', 'VT',
  '05443', 'United States', 'True', 'False', 'False');
INSERT INTO CUSTOMER_ORDER_ADDRESS_USER VALUES (2, 2, 'Contact Phone', '(802) 555-0181');

/* ---- notes ---- */
INSERT INTO APPLICATION_NOTES VALUES ('Spring open house', '<p>Saturday 1 May 2027, 9 to 3. Coneflowers and milkweed plugs at the front tables; coffee from the garden club.</p>');
INSERT INTO APPLICATION_NOTES VALUES ('Seed cleaning checklist', '<ul><li>Float test acorns</li><li>Dry maple samaras two days</li><li>Label every bag with lot and date</li></ul>');
INSERT INTO APPLICATION_NOTES VALUES ('Deer fence', '<p>North fence post loose near the cold frames; fix before snow.</p>');

/* ---- key counters: the next value of each ---- */
INSERT INTO AUTO_INCREMENT VALUES ('BUSINESS', 2);
INSERT INTO AUTO_INCREMENT VALUES ('PRICE_CATEGORY', 4);
INSERT INTO AUTO_INCREMENT VALUES ('PRODUCT_CATEGORY', 3);
INSERT INTO AUTO_INCREMENT VALUES ('PLANT', 31);
INSERT INTO AUTO_INCREMENT VALUES ('PLANT_PRICEAcer', 4);
INSERT INTO AUTO_INCREMENT VALUES ('PLANT_PRICEQuer', 3);
INSERT INTO AUTO_INCREMENT VALUES ('PLANT_PRICEBetu', 2);
INSERT INTO AUTO_INCREMENT VALUES ('PLANT_PRICECerc', 2);
INSERT INTO AUTO_INCREMENT VALUES ('PLANT_PRICECorn', 3);
INSERT INTO AUTO_INCREMENT VALUES ('PLANT_PRICEVibu', 2);
INSERT INTO AUTO_INCREMENT VALUES ('PLANT_PRICEIlex', 2);
INSERT INTO AUTO_INCREMENT VALUES ('PLANT_PRICEEchi', 3);
INSERT INTO AUTO_INCREMENT VALUES ('PLANT_PRICERudb', 2);
INSERT INTO AUTO_INCREMENT VALUES ('PLANT_PRICEAscl', 2);
INSERT INTO AUTO_INCREMENT VALUES ('PLANT_PRICEMona', 2);
INSERT INTO AUTO_INCREMENT VALUES ('PLANT_PRICELobe', 2);
INSERT INTO AUTO_INCREMENT VALUES ('VENDOR', 4);
INSERT INTO AUTO_INCREMENT VALUES ('PLANT_SOURCE', 8);
INSERT INTO AUTO_INCREMENT VALUES ('PLANT_SOURCE_DETAIL1', 2);
INSERT INTO AUTO_INCREMENT VALUES ('PLANT_SOURCE_DETAIL2', 2);
INSERT INTO AUTO_INCREMENT VALUES ('PLANT_SOURCE_DETAIL3', 2);
INSERT INTO AUTO_INCREMENT VALUES ('PLANT_SOURCE_DETAIL4', 2);
INSERT INTO AUTO_INCREMENT VALUES ('PLANT_SOURCE_DETAIL5', 2);
INSERT INTO AUTO_INCREMENT VALUES ('PLANT_SOURCE_DETAIL6', 2);
INSERT INTO AUTO_INCREMENT VALUES ('PLANT_SOURCE_DETAIL7', 2);
INSERT INTO AUTO_INCREMENT VALUES ('PLANT_INVENTORY', 9);
INSERT INTO AUTO_INCREMENT VALUES ('CUSTOMER', 6);
INSERT INTO AUTO_INCREMENT VALUES ('CUSTOMER_ORDER', 3);
