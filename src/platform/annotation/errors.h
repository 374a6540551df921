#pragma once
// Failures of the gene-annotation store and its importers; each carries one sentence.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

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

// One line of a source that cannot be used; keeps the line and the reason apart for reports that list
// several.
class MalformedLine : public ImportError {
  public:
    MalformedLine(const std::string& message, std::size_t line, std::string why)
        : ImportError(message), line_number(line), reason(std::move(why)) {}
    std::size_t line_number;
    std::string reason;
};

// The user stopped an import before it finished.
class ImportCancelled : public Error {
  public:
    ImportCancelled() : Error("The import was cancelled.") {}
};

}  // namespace annotation
