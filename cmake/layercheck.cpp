// Linked with one whole layer library and the libraries it declares (see Layers.cmake): the
// link fails when the layer calls into a layer above it.
int main() { return 0; }
