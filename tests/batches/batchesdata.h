/*
 * Supplies the SQL statements that fill a database before a batch test runs. They run from parent
 * to child: plants, their sources, the batches of a source, then the user field and the choice
 * lists. The auto_increment rows hold the next free number, not the last one used, and batches
 * have a counter for each source, named after its key. Tests compare exact keys, counters and
 * values from here, so a changed row also changes their expectations.
 */
#pragma once

#include <QStringList>

namespace batchestests {

// Acer rubrum (1) has the seed source 7 without batches and the cutting
// source 8 with batches 1 to 3; Betula nigra (2) has the bulb source 9.
// Lists to choose from and a user field of batches.
inline QStringList Sources()
{
    // The counter PLANT_SOURCE_DETAIL8 stands at 4 because source 8 has batches 1 to 3. Sources 7
    // and 9 have no counter row, so tests can tell whether a post created one. Among the batches,
    // only 3 has a tray result, and only 2 has bottom heat with a temperature. Batch 3 leaves its
    // four flags out, so they are not set to 0 here. A doubled apostrophe is SQL's escape for a
    // single one: 'Coast O''Neil' is stored as Coast O'Neil.
    return {
        "insert into plant (plant_key, plant_latin_name, plant_price_category) values (1, 'Acer rubrum', 'Trees')",
        "insert into plant (plant_key, plant_latin_name, plant_price_category) values (2, 'Betula nigra', 'Trees')",
        "insert into auto_increment values ('PLANT', 3)",
        "insert into plant_source (plant_key, plant_src_key, plant_src_date_collect, plant_src_source_region, "
        "plant_src_type) values (1, 7, '2024-04-15', 'Coast O''Neil', 'Seed')",
        "insert into plant_source (plant_key, plant_src_key, plant_src_date_collect, plant_src_type) "
        "values (1, 8, '2023-09-01', 'Cutting')",
        "insert into plant_source (plant_key, plant_src_key, plant_src_date_collect, plant_src_type) "
        "values (2, 9, '2023-10-01', 'Bulb')",
        "insert into auto_increment values ('PLANT_SOURCE', 10)",
        "insert into plant_source_detail (plant_key, plant_src_key, plant_src_det_key, plant_src_det_location, "
        "plant_src_det_date_planted, plant_src_det_tray_count, plant_src_det_tray_config, "
        "plant_src_det_grow_count, plant_src_det_btm_heat, plant_src_det_ct_rt_hrm, plant_src_det_ct_mist, "
        "plant_src_det_br_sweat) values (1, 8, 1, 'House A', '2024-03-01', 2, '72 cell', 140, 0, 0, 0, 0)",
        "insert into plant_source_detail (plant_key, plant_src_key, plant_src_det_key, plant_src_det_location, "
        "plant_src_det_date_planted, plant_src_det_tray_count, plant_src_det_tray_config, "
        "plant_src_det_grow_count, plant_src_det_btm_heat, plant_src_det_btm_temper, plant_src_det_ct_rt_hrm, "
        "plant_src_det_ct_mist, plant_src_det_br_sweat) "
        "values (1, 8, 2, 'House B', '2024-03-02', 1, '72 cell', 70, 1, 21.5, 0, 0, 0)",
        "insert into plant_source_detail (plant_key, plant_src_key, plant_src_det_key, plant_src_det_location, "
        "plant_src_det_date_planted, plant_src_det_tray_count, plant_src_det_tray_config, "
        "plant_src_det_grow_count, plant_src_det_tray_result) "
        "values (1, 8, 3, 'House A', '2024-03-03', 1, '50 cell', 50, 80)",
        "insert into auto_increment values ('PLANT_SOURCE_DETAIL8', 4)",
        "insert into plant_source_detail_user values (1, 8, 1, 'Grower', 'Ann')",
        "insert into application_fields (application_section_key, application_field_sequence_key, "
        "application_field_key) values ('UserPlantSourceDetail', 1, 'Grower')",
        "insert into application_fields (application_section_key, application_field_sequence_key, "
        "application_field_key) values ('ControlLocationGrow', 1, 'House A')",
        "insert into application_fields (application_section_key, application_field_sequence_key, "
        "application_field_key) values ('ControlLocationGrow', 2, 'Serre d''\u00c9t\u00e9')",
        "insert into application_fields (application_section_key, application_field_sequence_key, "
        "application_field_key) values ('ControlTrayConfiguration', 1, '72 cell')",
        "insert into application_fields (application_section_key, application_field_sequence_key, "
        "application_field_key) values ('ControlMedia', 1, 'Peat')",
    };
}

} // namespace batchestests
