// SPDX-License-Identifier: MIT
// The game catalogue, as the window uses it.
//
//   emulator listings --(jvCreateRomFile: read, sort by title, write)--> ROMList
//   ROMList --(jvCheckRomFile, jvGetRomCount, jvPopulateRoms)--> romTable
//
// ROMList lies in the launcher's settings folder (RomFile.h has its format).
// A build runs only while ROMList is missing; everything here runs on the
// thread that builds the window, before it is shown.
#pragma once

#include <catalogue/CatalogueBuild.h>
#include <catalogue/CatalogueLoad.h>
#include <catalogue/ROMType.h>
