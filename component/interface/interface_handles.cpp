/*
 * Defines the empty-handle error and Target, the null check that every handle operation passes
 * through first.
 */
#include "component/interface/interface_handles.h"

namespace lanmo {

EmptyInterfaceError::EmptyInterfaceError() : std::logic_error(Text().toStdString()) {}

QString EmptyInterfaceError::Text()
{
    return QStringLiteral("指定的接口为空!");
}

ComponentInterface& InterfaceHandle::Target() const
{
    if (control_ == nullptr)
        throw EmptyInterfaceError();
    return *control_;
}

} // namespace lanmo
