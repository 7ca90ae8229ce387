#pragma once
// A header directly in platform/, in no layer of its own.
