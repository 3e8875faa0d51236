// The package library's whole interface.
#pragma once

#include "vqdlib/activation.h"
#include "vqdlib/graphics.h"
#include "vqdlib/mails.h"
#include "vqdlib/package.h"
#include "vqdlib/progress.h"
#include "vqdlib/sources.h"
#include "vqdlib/types.h"
