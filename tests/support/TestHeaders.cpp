// The test programs share this file's precompiled header; it has no code of its own.
