// Export macro of the platform library.
#pragma once

#define PIECECORE_API __attribute__((visibility("default")))
