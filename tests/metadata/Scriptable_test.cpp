/*
 * Pins down how shared_ptr handles count the owners of a Scriptable and when rw() clones the
 * object before giving it out for writing. The tests hold Probe objects, which report their
 * destruction to an int that their clones share, and compare raw addresses, reference counts and
 * that int after each step. The int has to outlive the handles, so it is declared before them.
 */
#include "metadata/MetaData.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using Tavil::Document::MetaData;
using Tavil::Document::MetaDataSection;
using Tavil::Document::Scriptable;
using Tavil::Document::shared_ptr;

/// Counts its own clones and deaths, to see exactly what rw() does.
class Probe : public Scriptable {
public:
    explicit Probe(int* deaths = nullptr) : m_deaths(deaths) {}
    // The clone reports to the same counter as its source, so a test sees the deaths of both. The
    // reference count must not come along: a clone starts at 0.
    Probe(const Probe& other) : Scriptable(other), value(other.value), m_deaths(other.m_deaths) {}
    ~Probe() override
    {
        if (m_deaths)
            ++*m_deaths;
    }
    Probe* Clone() const override { return new Probe(*this); }

    int value = 0;

private:
    int* m_deaths;
};

TEST(ScriptablePtr, RwDetachesOnlyWhenShared)
{
    struct Case {
        const char* what;
        int handles;          // handles on one object before rw(); 0 = empty handle
        bool expectNewObject; // rw() returns another object than before
    };
    const Case cases[] = {
        {"empty handle", 0, false},
        {"single owner", 1, false},
        {"two owners", 2, true},
        {"three owners", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stands outside the inner block because the handles destroy their probes when that block
        // ends, and the total is checked after it.
        int deaths = 0;
        {
            shared_ptr<Probe> first(c.handles ? new Probe(&deaths) : nullptr);
            // Three handles means `first` plus two copies here; with none or one the vector stays
            // empty.
            std::vector<shared_ptr<Probe>> others(c.handles > 1 ? c.handles - 1 : 0, first);
            const Probe* before = first.get();

            Probe* written = first.rw();
            if (!c.handles) {
                EXPECT_EQ(written, nullptr);
                EXPECT_FALSE(first);
                continue;
            }
            EXPECT_EQ(written == before, !c.expectNewObject);
            EXPECT_EQ(written->refCount(), 1);
            for (const auto& other : others) {
                EXPECT_EQ(other.get(), before);
                // A detaching rw() gives up one reference to the old object: of three owners, two
                // remain.
                EXPECT_EQ(before->refCount(), c.handles - (c.expectNewObject ? 1 : 0));
            }
            // A second rw() on the now exclusive handle never clones again.
            EXPECT_EQ(first.rw(), written);
            written->value = 5;
            // A sole owner wrote to the object itself, so 5 shows through `before`; otherwise only
            // the clone changed.
            EXPECT_EQ(before->value, c.expectNewObject ? 0 : 5);
            EXPECT_EQ(deaths, 0);
        }
        // After a detach both the original and the clone have died, otherwise just the one object.
        EXPECT_EQ(deaths, c.handles ? (c.expectNewObject ? 2 : 1) : 0);
    }
}

TEST(ScriptablePtr, SelfAssignmentAndResetKeepTheObjectAlive)
{
    int deaths = 0;
    shared_ptr<Probe> handle(new Probe(&deaths));
    const Probe* object = handle.get();
    shared_ptr<Probe>& alias = handle;
    // The handle is the sole owner, so dropping the old reference before taking the new one would
    // destroy the object being assigned.
    handle = alias;
    EXPECT_EQ(handle.get(), object);
    EXPECT_EQ(object->refCount(), 1);
    // Passing the pointer already held must neither delete the object nor count it twice.
    handle.reset(const_cast<Probe*>(object));
    EXPECT_EQ(handle.get(), object);
    EXPECT_EQ(object->refCount(), 1);
    EXPECT_EQ(deaths, 0);
    handle.reset();
    EXPECT_EQ(deaths, 1);
}

TEST(ScriptablePtr, CloneCarriesObjectNameAndStartsUnowned)
{
    Probe source;
    source.setObjectName(QStringLiteral("layer"));
    std::unique_ptr<Probe> clone(source.Clone());
    EXPECT_EQ(clone->objectName(), QStringLiteral("layer"));
    EXPECT_EQ(clone->refCount(), 0);
    // With a count of 0 the clone can sit in a unique_ptr; release() has to hand it over, or both
    // pointers would delete it.
    shared_ptr<Probe> handle(clone.release());
    EXPECT_EQ(handle->refCount(), 1);
}

TEST(ScriptablePtr, ReleasingTheLastHandleDestroysTheMostDerivedObject)
{
    int deaths = 0;
    {
        // The handles know only the base type, so the death is counted only if deletion reaches
        // ~Probe through the virtual destructor.
        Tavil::Document::BaseScriptablePtr base(new Probe(&deaths));
        Tavil::Document::BaseScriptablePtr copy = base;
    }
    EXPECT_EQ(deaths, 1);
}

TEST(ScriptablePtr, HandlesSharedAcrossThreadsCountEveryReference)
{
    int deaths = 0;
    shared_ptr<Probe> original(new Probe(&deaths));
    const Probe* object = original.get();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Each round adds two references and drops both, so a lost update would leave the count
        // wrong or destroy the object early. The threads only read `original`, which must stay in
        // place until they are joined.
        threads.emplace_back([&original] {
            for (int i = 0; i < 20000; ++i) {
                shared_ptr<Probe> copy = original;
                shared_ptr<Probe> another(copy);
                copy.reset();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(object->refCount(), 1);
    EXPECT_EQ(deaths, 0);
    original.reset();
    EXPECT_EQ(deaths, 1);
}

} // namespace
