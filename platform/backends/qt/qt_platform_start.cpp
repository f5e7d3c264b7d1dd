// The Qt platform checked before Qt starts, or the program ends saying why.
#include "platform/backends/qt/qt_platform_start.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QStaticPlugin>
#include <cstdio>
#include <cstdlib>

#include "platform/backends/qt/display_choice.h"

namespace platform::window {
namespace {

void addKeys(const QJsonObject& metaData, std::set<std::string>* keys)
{
    if (!metaData.value("IID").toString().contains("QPlatformIntegrationFactoryInterface"))
        return;
    for (const QJsonValue& key : metaData.value("MetaData").toObject().value("Keys").toArray())
        keys->insert(key.toString().toLower().toStdString());
}

}  // namespace

std::set<std::string> installedQtPlatforms()
{
    std::set<std::string> keys;
    for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins())
        addKeys(plugin.metaData(), &keys);
    // Where Qt looks for them, in its order.
    QStringList folders;
    const QString pluginPath = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!pluginPath.isEmpty())
        folders << pluginPath;
    for (const QString& path : QCoreApplication::libraryPaths())
        folders << path + "/platforms";
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList(QDir::Files))
            addKeys(QPluginLoader(dir.absoluteFilePath(file)).metaData(), &keys);
    }
    return keys;
}

void choosePlatformOrExit()
{
    const DisplayChoice choice =
        chooseDisplay(displayEnvironment(), installedQtPlatforms(),
                      DisplayProbes{probeX11, canConnectToWayland, isOpenSocket});
    if (choice.platform.empty()) {
        // A display reached but refused (a screen Qt cannot paint on) holds a connection.
        releaseDisplayChecks();
        std::fprintf(stderr, "kelvarin: no display to open a window on (%s).\n",
                     choice.problem.c_str());
        std::exit(1);
    }
    // Qt is asked for exactly the platform that was reached, not its whole list.
    setenv("QT_QPA_PLATFORM", choice.platform.c_str(), 1);
}

}  // namespace platform::window
