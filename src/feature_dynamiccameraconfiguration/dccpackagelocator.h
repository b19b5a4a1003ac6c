// Finding a configuration package in the host's data-package collection.
#pragma once

#include "com/comptr.h"
#include "feature_dynamiccameraconfiguration/dccfilepackage.h"
#include "qe_common/logging.h"

#include <qe_host.h>

#include <memory>
#include <string>

class CDccPackageLocator {
public:
    explicit CDccPackageLocator(CComPtr<IDataPackageCollection> collection) : collection_(std::move(collection)) {}

    // Chooses, among the packages of `folder` that hold the item `name`.dcc, the one with the greatest version, and
    // the first of those with equal versions. False when none holds it. A failing host call throws.
    bool FindPackage(std::wstring_view folder, std::wstring_view name);

    // The chosen package's item `name`.dcc, read whatever it holds. Only after FindPackage has found one.
    std::unique_ptr<CDccFilePackage> OpenPackage(std::wstring_view name) const;

private:
    CComPtr<IDataPackageCollection> collection_;
    CComPtr<IDataPackage> foundPackage_;
};
