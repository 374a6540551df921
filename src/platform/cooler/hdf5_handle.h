/*
 * Ties the lifetime of an HDF5 identifier to a move-only object, so each identifier has one owner
 * and is closed once. The alias chosen must match the call that produced the identifier.
 */
#pragma once
// Owning wrapper of one HDF5 identifier, closed with the function of its kind.
#include <hdf5.h>

#include <utility>

namespace cooler::hdf5 {

template <herr_t (*Close)(hid_t)>
class Handle {
  public:
    Handle() = default;
    explicit Handle(hid_t id) : id_(id) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& other) noexcept : id_(std::exchange(other.id_, H5I_INVALID_HID)) {}
    Handle& operator=(Handle&& other) noexcept {
        // Without this test a self-move would close the identifier it is meant to keep.
        if (this != &other) {
            reset();
            id_ = std::exchange(other.id_, H5I_INVALID_HID);
        }
        return *this;
    }
    ~Handle() { reset(); }

    hid_t get() const { return id_; }
    // HDF5 reports failure as a negative identifier, which reset also skips.
    bool valid() const { return id_ >= 0; }

  private:
    void reset() {
        if (id_ >= 0) Close(id_);
        id_ = H5I_INVALID_HID;
    }

    hid_t id_ = H5I_INVALID_HID;
};

using FileHandle = Handle<H5Fclose>;
using GroupHandle = Handle<H5Gclose>;
using DatasetHandle = Handle<H5Dclose>;
using DataspaceHandle = Handle<H5Sclose>;
using DatatypeHandle = Handle<H5Tclose>;
using AttributeHandle = Handle<H5Aclose>;
using ObjectHandle = Handle<H5Oclose>;
using PropertyListHandle = Handle<H5Pclose>;

}  // namespace cooler::hdf5
