#pragma once

class QCoreApplication;

// SIGTERM, SIGINT and SIGHUP end the event loop in order. Installed before
// the database client loads: its own handlers take these signals over and
// would otherwise leave the program running after shutting the engine down.
void EncerrarAoReceberSinal(QCoreApplication &app);
