#pragma once
// Failures of the gene-annotation store and its importers; each carries one sentence.
#include <stdexcept>
#include <string>

namespace annotation {

// Base of every failure raised by the store and its importers.
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A gene name that the store does not hold (the callers' "value error").
class UnknownGene : public Error {
  public:
    explicit UnknownGene(const std::string& name)
        : Error("Gene " + name + " is not in the annotation database.") {}
};

class UnknownExon : public Error {
  public:
    explicit UnknownExon(const std::string& exon_id)
        : Error("Exon " + exon_id + " is not in the annotation database.") {}
};

// The database file is absent (not installed yet) or the home folder was never set.
class MissingDatabase : public Error {
  public:
    using Error::Error;
};

// A source file that cannot be read or holds a bad line; the message names the file and the line.
class ImportError : public Error {
  public:
    using Error::Error;
};

}  // namespace annotation
