import "fake-indexeddb/auto";
import { configure } from "@testing-library/preact";

// The suites run on shared two-core machines: a screen that answers within seconds is right,
// so waiting queries get that long before they call it a failure.
configure({ asyncUtilTimeout: 5000 });
