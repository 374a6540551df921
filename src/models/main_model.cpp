/*
 * Validates a release and a species, then opens the annotation store for them.
 */
#include "models/main_model.h"

#include <iostream>
#include <stdexcept>

#include "platform/annotation/gene_database.h"

MainModel::MainModel() = default;
MainModel::~MainModel() = default;

void MainModel::init_data(int release_num, const std::string& species) {
    if (release_num != 97 && release_num != 75 && release_num != 102) {
        throw std::invalid_argument("Illegal Ensembl release number.");
    }
    if (species != "human" && species != "mouse") throw std::invalid_argument("Illegal species");
    std::cout << "Setup database" << std::endl;
    // Assigned only once both checks and the construction have succeeded, so a failure keeps the
    // previous store.
    gene_database_ = std::make_shared<annotation::GeneDatabase>(release_num, species);
}
