#pragma once
// A settings file of its own, installed as the save options' store for one
// test, with direct access to the stored values.

#include "FileFormatTestSupport.h"

#include "fileformat/FileOptionsStore.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace FileFormatTest {

class OptionsStoreFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_settings = std::make_unique<QSettings>(m_dir.filePath("options.ini"), QSettings::IniFormat);
        SetFileOptionsStore(m_settings.get());
    }
    void TearDown() override { SetFileOptionsStore(nullptr); }

    void store(const char* key, const QVariant& value) { m_settings->setValue(QString::fromLatin1(key), value); }
    QVariant stored(const char* key) const { return m_settings->value(QString::fromLatin1(key)); }

    FakeCodec codec;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QSettings> m_settings;
};

template <class R, class... Args>
SmartPtr<R> make(Args&&... args)
{
    return SmartPtr<R>(new R(std::forward<Args>(args)...));
}

} // namespace FileFormatTest
