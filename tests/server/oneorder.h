#pragma once

#include <QStringList>

namespace servertests {

// Order 5 of customer 1: ten Acer rubrum at 2.50 and their plant request.
inline const QStringList OneOrder = {
    "insert into customer (cstmr_key, cstmr_business_name) values (1, 'Acme Gardens')",
    "insert into plant (plant_key, plant_latin_name) values (1, 'Acer rubrum')",
    "insert into customer_order (cstmr_key, cstmr_ord_key, cstmr_ord_total_amt, cstmr_ord_terms) "
    "values (1, 5, 25, 'Net 30')",
    "insert into customer_order_detail (cstmr_key, cstmr_ord_key, cstmr_ord_det_key, cstmr_ord_det_item, "
    "cstmr_ord_det_item_category, cstmr_ord_det_price, cstmr_ord_det_count, cstmr_ord_det_plant_name) "
    "values (1, 5, 0, 'ACER00001', 'Plant', 2.5, 10, 'Acer rubrum')",
    "insert into plant_request (plant_key, cstmr_ord_key, cstmr_ord_det_item, plant_req_count) "
    "values (1, 5, 'ACER00001', 10)",
};

} // namespace servertests
