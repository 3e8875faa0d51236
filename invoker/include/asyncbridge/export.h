// Export macro of the asynchronous invoker library.
#pragma once

#define ASYNCBRIDGE_API __attribute__((visibility("default")))
