// The WebAssembly travels inside this script as data, so the module never fetches it: the
// page forbids every request, and a refused fetch would only fall back to the same data.
var fetch;
