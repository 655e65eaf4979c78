// Decoding and storing back the fields of a scratch entry that the calculation uses.
#include "aging/work_entries.h"

#include <cmath>

#include "data/float_layouts.h"

namespace bw {

namespace f = ledger_field;

double stored_due(int k, double value) { return kDueIsSingle[k] ? round_to_single(value) : value; }

WorkEntry read_work_entry(const Record& r) {
  WorkEntry w;
  w.payment = is_payment_entry(r);
  w.status = static_cast<char>(r.data()[f::entry_status]);
  if (w.payment) {
    w.entry_type = static_cast<char>(r.data()[f::entry_type]);
    w.credit_kind = static_cast<char>(r.data()[f::credit_kind]);
    w.reference = std::floor(r.get_number_text(f::alloc_ref, 4));
  } else {
    w.stmt_no = r.get_number_text(f::stmt_no, 4);
  }
  for (int k = 0; k < kDueCount; ++k) w.due[k] = get_due(r, k);
  w.entry_date = r.get_text(f::entry_date, 6);
  w.paid_date = r.get_text(f::paid_date, 6);
  w.paid_amount = r.get_double(f::paid_amount);
  return w;
}

void store_work_entry(const WorkEntry& w, Record& r) {
  for (int k = 0; k < kDueCount; ++k)
    if (get_due(r, k) != w.due[k]) put_due(r, k, w.due[k]);
  if (r.get_text(f::paid_date, 6) != w.paid_date) r.put_text(f::paid_date, 6, w.paid_date);
  if (r.get_double(f::paid_amount) != w.paid_amount) r.put_double(f::paid_amount, w.paid_amount);
}

}  // namespace bw
