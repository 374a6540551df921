/*
 * Fills the list box and then imitates the user's pick; an index outside the entries leaves the
 * box untouched.
 */
#include "cntlrs/scan_handover.h"

#include <QComboBox>

#include "views/svr_view.h"

namespace scan_handover {

void pick_sv(SvrView& view, const std::vector<std::string>& entries, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return;
    QComboBox* box = view.sv_list_box;
    box->clear();
    box->addItem(QStringLiteral("None"));
    for (const std::string& entry : entries) box->addItem(QString::fromStdString(entry));
    box->setCurrentIndex(index + 1);
    // setCurrentIndex does not emit activated, so it is emitted here; the +1 steps over "None".
    emit box->activated(index + 1);
}

}  // namespace scan_handover
