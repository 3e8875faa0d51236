// Activation of the package library and its file lock.
//
// The runtime host loads the library (by the name "OrvexPackageVqdLib.dll")
// and calls TolvaneAppDomainStart with the application-domain manager's type
// name; the library then registers its root package class with the COM
// class registry, so that CoCreateInstance(CLSID_OrvexPackage) gives an
// IPackage.
//
// While a package file is open (after IPackage::Open or Save), the library
// holds an exclusive flock(2) lock on it. VqdLibIsFileInUse tells another
// process (or another package object) that the file is in use.
#pragma once

#include "vqdlib/export.h"
#include "vqdlib/fwd.h"

inline constexpr CLSID CLSID_OrvexPackage{
    0x22fe5761, 0x1131, 0x49b3, {0xb1, 0xe5, 0x39, 0xa0, 0x00, 0x1c, 0x41, 0x97}};

inline constexpr const WCHAR* VQD_APPDOMAIN_MANAGER_TYPE =
    u"Orvex.Packaging.Vqd.OrvexAppDomainManager";

extern "C" {
// Registers the package class for managerType == VQD_APPDOMAIN_MANAGER_TYPE:
// S_OK, or S_FALSE when it is registered already; E_INVALIDARG for another
// manager type; the class registry's failure otherwise.
VQDLIB_API HRESULT TolvaneAppDomainStart(const WCHAR* managerType);
// TRUE when a package object (of any process) holds the file at path open.
// FALSE when it does not, or when the file does not exist.
VQDLIB_API BOOL VqdLibIsFileInUse(const WCHAR* path);
}
