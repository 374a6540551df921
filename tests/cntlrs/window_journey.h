#pragma once
// What every window journey needs: widgets by object name, combo choices made as a user makes them, and the
// messages the modal seam collected.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QStringList>
#include <QWidget>
#include <filesystem>

#include "platform/annotation/database_writer.h"
#include "platform/annotation/gene_database.h"
#include "support/scripted_modals.h"
#include "utilities/library/settings.h"

// The application-wide state every journey starts from: the source tree's resources, the default colours,
// and `genes` written as both gene databases (Ensembl 75 and 97) in the test home.
inline void prepare_application(const annotation::AnnotationSet& genes, const std::filesystem::path& home) {
    library::set_application_dir(CORVEX_SOURCE_DIR);
    library::HEATMAP_COLOR = library::DEFAULT_HEATMAP_COLOR();
    library::LOOP_COLOR = library::DEFAULT_LOOP_COLOR;
    annotation::GeneDatabase::set_home(library::HOME_DIR());
    for (int release : {75, 97}) {
        annotation::write_gene_database(genes, release, "human", home / library::GENE_DATABASE_NAME);
    }
}

// Builds the window and hands it, with its model, to the controller, as the application does.
template <typename View, typename Model, typename Cntlr>
void open_window(View& view, Model& model, Cntlr& cntlr) {
    view.init_ui();
    cntlr.set_model(&model);
    cntlr.set_view(&view);
    cntlr.launch();
}

// Picks an entry as the user would, so that "activated" fires.
inline void choose(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
}

template <typename T>
T* find_named(const QWidget& parent, const char* name) {
    T* widget = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Messages shown since the last call, as "title: text".
inline QStringList take_messages(ScriptedModals& modals) {
    QStringList texts;
    for (const auto& m : modals.messages) texts << m.title + ": " + m.text;
    modals.messages.clear();
    return texts;
}
