// The PDF driver's conversion interface, all of it.
#pragma once

#include "pdfdriver/convert.h"
#include "pdfdriver/drvstring.h"
#include "pdfdriver/exception.h"
#include "pdfdriver/settings.h"
