#if FLAG != 1
#error FLAG is not 1
#endif
