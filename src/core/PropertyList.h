#pragma once

// Both directions, for the callers that read a property list and write it back.
#include "PropertyListReader.h"
#include "PropertyListWriter.h"
