// An enumeration may have an empty list of enumerators.
enum E { };
