namespace geometry { int side; }
