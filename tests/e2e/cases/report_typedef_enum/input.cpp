// blue follows green = 2 and is 3; size_type types count.
typedef unsigned long size_type;
enum colour { red, green = 2, blue };
size_type count;
