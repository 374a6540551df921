#pragma once
// Chooses the trained models that fit a contact-matrix file's sequencing depth, loads them from the models
// folder and keeps them in the process-wide caches: the SV networks by depth band, the loop classifier by
// depth and resolution.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/cooler/cooler.h"
#include "platform/nn/sv_network.h"

namespace library {

// The depth the SV networks were trained at: 303104 ÷ number of bins × total contacts.
double cnn_sequencing_depth(std::int64_t nbins, double total_contacts);
// The band folder for that depth: "5M-10M" … "300M-800M", each band including its upper bound.
std::string cnn_depth_band(double depth);
// MODEL_FOLDER()/corvex/<band of the file>.
std::string cnn_model_folder(const cooler::Cooler& clr);
// The same under another models folder (the headless scan may be given one).
std::string cnn_model_folder(const cooler::Cooler& clr, const std::string& models);
// A network from every "CNN-weights.*.h5" of a band folder, in name order; none when the folder is missing.
// A weight file that does not fit the network throws nn::Error.
std::vector<std::shared_ptr<nn::SvNetwork>> load_cnn_networks(const std::string& band_folder);
// Builds a network from every "CNN-weights.*.h5" of the file's band folder and stores them in CNN_MODELS
// under clr_uri; stores nothing when the folder is missing or holds no such file. A weight file that does not
// fit the network throws nn::Error.
void load_cnn_model(const cooler::Cooler& clr, const std::string& clr_uri);

// The element of an ascending list nearest to value; on a tie the earlier one. Throws std::invalid_argument
// for an empty list.
double find_the_closest_value(const std::vector<double>& values, double value);
// The intra-chromosomal depth of a file scaled to a classifier resolution m_res.
double crestova_intra_depth(std::int64_t binsize, std::int64_t m_res, double genome_size,
                            double total_contacts);
// "high-confidence.<depth>.<R>kb.<w6|w5>.json" for a resolution of 5,000, 10,000 or 25,000 and an
// intra-chromosomal depth, e.g. "high-confidence.1.2billion.25kb.w5.json".
std::string crestova_model_name(std::int64_t m_res, double intra_depth);
// MODEL_FOLDER()/crestova/ and the classifier name for the file's resolution and intra-chromosomal depth.
std::string crestova_model_path(const cooler::Cooler& clr);
// Loads the classifier for the file from MODEL_FOLDER()/crestova and stores it in CRESTOVA_MODElS under the
// file's address. Throws classifier::Error when the file is missing or unreadable.
void load_crestova_model(const cooler::Cooler& clr);

}  // namespace library
