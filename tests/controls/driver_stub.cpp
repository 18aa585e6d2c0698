// These tests run without a driver script (PANTHEL_DRIVER is not set).
void DriverScriptIdle() {}
