#pragma once
// Settings > Assembly > Import Genes (GTF): builds the current assembly's gene database from a user's GTF
// file in the background, behind a progress window that can cancel it.
#include <functional>

class AbsModel;
class AbsView;
class QProgressDialog;

namespace gene_import {

// Asks for the file, imports it and, when every line was good, replaces the assembly's database and calls
// `genes_changed` once GENE_LIST holds the imported names. Any failure leaves the installed database as it
// was.
void import_genes(AbsView& view, AbsModel& model, const std::function<void()>& genes_changed);

// Called in the worker thread at each progress report with the progress window, which it may reach only
// through queued calls; lets tests act at a known point of a running import. Empty by default.
void set_progress_probe(std::function<void(QProgressDialog*)> probe);

}  // namespace gene_import
