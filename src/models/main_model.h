#pragma once
// The entrance window's model: optionally one annotation store for a chosen Ensembl release.
#include <memory>
#include <string>

namespace annotation {
class GeneDatabase;
}

class MainModel {
public:
    MainModel();
    ~MainModel();

    // Refuses releases other than 97, 75 and 102, then species other than "human" and "mouse".
    void init_data(int release_num, const std::string& species);
    std::shared_ptr<annotation::GeneDatabase> gene_database() const { return gene_database_; }

private:
    std::shared_ptr<annotation::GeneDatabase> gene_database_;
};
