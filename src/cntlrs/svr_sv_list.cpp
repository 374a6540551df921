/*
 * Loads a list of SVs into the window's combo box and turns a chosen entry back into fields and
 * widgets. Entries stay plain comma-separated text in the box: import_sv_list() puts them there,
 * parse_entry() splits one when it is picked, and show_sv() writes the result into the query bar.
 * Nothing here plots or changes the ViewState; that is left to the caller.
 */
#include "cntlrs/svr_sv_list.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <utility>

#include "utilities/library/settings.h"
#include "views/svr_view.h"

namespace svr_sv_list {
namespace {

const QString illegal_format = QStringLiteral("Illegal SV file format!");

}  // namespace

bool import_sv_list(SvrView& view, const sv_list_file::ChromSizes& sizes) {
    const QString path = view.read_file(QString::fromUtf8(library::TEXT_TYPE));
    // An empty path means no file was chosen, so it ends without a warning.
    if (path.isEmpty()) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        view.refresh_message_box("Error!", illegal_format + "\n" + file.errorString(), "Warning");
        return false;
    }
    const QByteArray text = file.readAll();
    std::vector<std::string> entries;
    try {
        // The view borrows the bytes of `text`, which must stay alive and unchanged during the
        // call.
        entries = sv_list_file::read_entries(std::string_view(text.constData(), text.size()), sizes);
    } catch (const sv_list_file::BadLine& error) {
        view.refresh_message_box("Error!", illegal_format + "\n" + QString::fromStdString(error.what()),
                                 "Warning");
        return false;
    }
    // The box is emptied only now, after the whole list has been read, so a bad line cannot cost
    // the user the earlier list.
    view.sv_list_box->clear();
    view.sv_list_box->addItem(QStringLiteral("None"));
    for (const std::string& entry : entries) view.sv_list_box->addItem(QString::fromStdString(entry));
    return true;
}

std::optional<PickedSv> parse_entry(const std::string& entry) {
    const QStringList fields = QString::fromStdString(entry).split(',');
    // The third field holds both strands as two characters: "chr1,chr2,+-,100,200,deletion" gives
    // "+" and "-". Fields after the sixth are ignored.
    if (fields.size() < 6 || fields[2].size() < 2) return std::nullopt;
    return PickedSv{fields[0].toStdString(),         fields[1].toStdString(),
                    fields[2].left(1).toStdString(), fields[2].mid(1, 1).toStdString(),
                    fields[3].toStdString(),         fields[4].toStdString(),
                    fields[5].toStdString()};
}

void show_sv(SvrView& view, const PickedSv& sv) {
    for (auto [box, name] : {std::pair{view.chr1_box, sv.chr1}, std::pair{view.chr2_box, sv.chr2}}) {
        const int index = box->findText(QString::fromStdString(name));
        // findText gives -1 for a name the box does not list; the box then keeps its selection.
        if (index >= 0) box->setCurrentIndex(index);
    }
    view.bp1->setText(QString::fromStdString(sv.bp1));
    view.bp2->setText(QString::fromStdString(sv.bp2));
    view.sv_type->setText("SV Type: " + QString::fromStdString(sv.sv_type));
    // Anything other than "+" checks the button, while the labels below show the strand text as it
    // came.
    view.str1->setChecked(sv.str1 != "+");
    view.str2->setChecked(sv.str2 != "+");
    view.strand1->setText("Strand #1:   " + QString::fromStdString(sv.str1));
    view.strand2->setText("Strand #2:   " + QString::fromStdString(sv.str2));
}

}  // namespace svr_sv_list
