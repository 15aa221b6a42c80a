#include "TdfChoice.h"

#include "PackageTable.h"
#include "TdfRecords.h"

void SetupParsingGlobals() {
  if (gParsingGlobals) gCoreFunction->CopyString(gParsingGlobals->tdfName, "Velto_8.tdf");
  SetupPackageInfo();
}
