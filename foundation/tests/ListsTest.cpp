/*
 * Tests the shared list, the owning list and the list enumerator. Ownership is checked by counting
 * live objects through a static counter, which the fixture resets before each test: an owning list
 * frees what leaves it except through Extract, while a non-owning or shared list frees nothing
 * unless asked to. Other tests record change events in order, compare search results with expected
 * positions, and check that refused calls leave the list as it was. Enumerators hold their list,
 * so it lives on until they are gone.
 */
#include "foundation/lists/ArcList.h"
#include "foundation/lists/OwnerList.h"

#include <QString>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// An item that counts how many of its kind are alive.
struct Counted {
    static int alive;
    // Only this constructor counts up, while the destructor counts every object down, so items are
    // held by pointer and not copied.
    explicit Counted(int v = 0) : value(v) { ++alive; }
    ~Counted() { --alive; }
    int value;
};
int Counted::alive = 0;

class ListsTest : public ::testing::Test {
protected:
    void SetUp() override { Counted::alive = 0; }
};

struct Event {
    int value;
    TCollectionNotification action;
    bool operator==(const Event& o) const { return value == o.value && action == o.action; }
};

// Has no comparison operator, so finding one in a list depends on the default comparer comparing
// the contents of records.
struct Rec {
    int tplThemeId;
    int w;
    int h;
};

class IItem {
public:
    virtual ~IItem() = default;
    virtual QString Id() const = 0;
};

class TItem : public IItem {
public:
    explicit TItem(QString id) : fId(std::move(id)) {}
    QString Id() const override { return fId; }

private:
    QString fId;
};

} // namespace

TEST_F(ListsTest, OwningListFreesOnRemoveDeleteReplaceClearAndEndButNotOnExtract)
{
    auto* kept = new Counted(1);
    auto* extracted = new Counted(2);
    {
        TOwnerList<Counted> list(true);
        list.Add(kept);
        list.Add(extracted);
        list.Add(std::make_unique<Counted>(3));
        list.Add(new Counted(4));
        list.Add(new Counted(5));
        ASSERT_EQ(Counted::alive, 5);

        EXPECT_EQ(list.Extract(extracted), extracted);
        EXPECT_EQ(Counted::alive, 5);
        EXPECT_EQ(list.Extract(extracted), nullptr); // absent now

        // The list now holds 1, 3, 4 and 5, so index 1 is item 3; Remove returns the index it was
        // found at.
        EXPECT_EQ(list.Remove(list[1]), 1); // 3 goes
        EXPECT_EQ(Counted::alive, 4);
        list.Delete(1); // 4 goes
        EXPECT_EQ(Counted::alive, 3);
        // Index 1 holds item 5 by now. It is freed and 6 takes its place, so the count stays at 3:
        // items 1, 6 and the extracted one.
        list.SetItem(1, new Counted(6)); // 5 goes
        EXPECT_EQ(Counted::alive, 3);
        list.Clear();
        EXPECT_EQ(Counted::alive, 1); // only the extracted one
        list.Add(new Counted(7));
    }
    EXPECT_EQ(Counted::alive, 1);
    delete extracted;
}

TEST_F(ListsTest, WorkingListNeverFrees)
{
    TOwnerList<Counted> owner(true);
    for (int i = 0; i < 4; ++i)
        owner.Add(new Counted(i));
    {
        TOwnerList<Counted> working(owner.ToArray(), false);
        // The items go 0 1 2 3, then 1 2 3, then 2 3, then 0 3 after the replacement; at no step
        // is one freed, as the owner still holds them.
        working.Remove(owner[0]);
        working.Delete(0);
        working.SetItem(0, owner[0]);
        working.Clear();
        working.Add(owner[3]);
    }
    EXPECT_EQ(Counted::alive, 4);

    auto shared = TArcList<Counted*>::Create(owner.ToArray());
    shared->Delete(0);
    shared->Remove(owner[1]);
    shared->Clear();
    shared.reset();
    EXPECT_EQ(Counted::alive, 4);
}

TEST_F(ListsTest, ChangeEventsFirePerItem)
{
    std::vector<Event> events;
    auto list = TArcList<int>::Create();
    // The list is captured by reference; a captured copy of the pointer would make the list hold
    // itself alive.
    list->SetOnNotify([&](const void* sender, const int& item, TCollectionNotification action) {
        EXPECT_EQ(sender, list.get());
        events.push_back({item, action});
    });
    list->AddRange(std::vector<int>{1, 2, 3});
    list->SetItem(0, 9);
    list->Extract(2);
    list->Insert(0, 4);
    list->Clear();
    // Replacing reports the old item before the new one. Clear then reports what is left, 4, 9 and
    // 3, in list order; Extract has its own action, so a listener can tell it from a removal.
    const std::vector<Event> expected = {{1, cnAdded},     {2, cnAdded},     {3, cnAdded},   {1, cnRemoved},
                                         {9, cnAdded},     {2, cnExtracted}, {4, cnAdded},   {4, cnRemoved},
                                         {9, cnRemoved},   {3, cnRemoved}};
    EXPECT_EQ(events, expected);

    std::vector<std::pair<int, TCollectionNotification>> ownerEvents;
    TOwnerList<Counted> owner(true);
    owner.SetOnNotify([&](const void*, Counted* const& item, TCollectionNotification action) {
        ownerEvents.push_back({item->value, action}); // the item is still alive here
    });
    auto* a = new Counted(1);
    owner.Add(a);
    owner.Add(new Counted(2));
    owner.Extract(a);
    owner.Clear();
    delete a;
    EXPECT_EQ(ownerEvents, (std::vector<std::pair<int, TCollectionNotification>>{
                               {1, cnAdded}, {2, cnAdded}, {1, cnExtracted}, {2, cnRemoved}}));
}

TEST_F(ListsTest, KeySearchGivesFirstMatchOrInsertPosition)
{
    struct Case {
        std::vector<int> items;
        int key;
        int index;
        bool found;
    };
    // A found key gives its first position, so 3 in 1 3 3 5 gives 1 and not 2. A missing key gives
    // the place that keeps the order: 4 gives 3, and 9 gives 4, one past the end.
    const std::vector<Case> cases = {
        {{}, 3, 0, false},          {{1, 3, 3, 5}, 3, 1, true},  {{1, 3, 3, 5}, 4, 3, false},
        {{1, 3, 3, 5}, 9, 4, false}, {{1, 3, 3, 5}, 0, 0, false}, {{1, 3, 3, 5}, 5, 3, true},
    };
    // Items are strings, keys numbers: the comparer bridges the two types.
    auto comparer = std::make_shared<TArcComparer<std::string, int>>(
        [](const std::string& item, const int& key) { return std::stoi(item) - key; });
    for (const Case& c : cases) {
        std::vector<std::string> texts;
        for (int v : c.items)
            texts.push_back(std::to_string(v));
        auto list = TArcList<std::string>::Create(texts);
        // Preset to a value no case expects, so a search that leaves the index unset is noticed.
        int index = -1;
        EXPECT_EQ(list->BinarySearch(c.key, index, std::shared_ptr<IArcComparer<std::string, int>>(comparer)), c.found)
            << c.key;
        EXPECT_EQ(index, c.index) << c.key;

        auto numbers = TArcList<int>::Create(c.items);
        int numberIndex = -1;
        EXPECT_EQ(numbers->BinarySearch(c.key, numberIndex), c.found);
        EXPECT_EQ(numberIndex, c.index);
    }
}

TEST_F(ListsTest, OutOfRangeRaisesAndLeavesListUnchanged)
{
    auto list = TArcList<int>::Create(std::vector<int>{1, 2, 3});
    EXPECT_THROW(list->GetItem(3), EArgumentOutOfRange);
    EXPECT_THROW(list->GetItem(-1), EArgumentOutOfRange);
    EXPECT_THROW(list->Delete(3), EArgumentOutOfRange);
    EXPECT_THROW(list->Insert(4, 9), EArgumentOutOfRange);
    // The start is valid, but 2 + 2 goes past the 3 items; the call is refused as a whole instead
    // of deleting the last one.
    EXPECT_THROW(list->DeleteRange(2, 2), EArgumentOutOfRange);
    EXPECT_THROW(list->Exchange(0, 3), EArgumentOutOfRange);
    EXPECT_THROW(list->Move(3, 0), EArgumentOutOfRange);
    EXPECT_THROW(list->SetItem(3, 0), EArgumentOutOfRange);
    EXPECT_EQ(list->ToArray(), (std::vector<int>{1, 2, 3}));
    list->Insert(3, 4); // Count itself is a valid insertion point
    EXPECT_EQ(list->Last(), 4);

    auto empty = TArcList<int>::Create();
    EXPECT_THROW(empty->First(), EArgumentOutOfRange);
    EXPECT_THROW(empty->Last(), EArgumentOutOfRange);

    TOwnerList<Counted> owner(true);
    owner.Add(new Counted);
    EXPECT_THROW(owner.Delete(1), EArgumentOutOfRange);
    // Passing get() keeps ownership here: if the list freed or kept the refused item, it would be
    // freed twice.
    auto refused = std::make_unique<Counted>();
    EXPECT_THROW(owner.Insert(2, refused.get()), EArgumentOutOfRange);
    EXPECT_EQ(owner.Count(), 1);
    EXPECT_EQ(Counted::alive, 2); // the refused one stays the caller's
}

TEST_F(ListsTest, EnumeratorWalksBothWaysAndHoldsItsList)
{
    auto empty = TArcList<int>::Create();
    auto e0 = empty->GetArcEnumerator();
    EXPECT_FALSE(e0->CurrentIsValid());
    EXPECT_FALSE(e0->MoveNext());
    EXPECT_FALSE(e0->MoveFirst());
    EXPECT_FALSE(e0->MoveLast());
    EXPECT_FALSE(e0->MovePrevious());

    std::shared_ptr<IArcEnumerator<QString>> e;
    {
        IArcListPtr<QString> list = TArcList<QString>::Create(std::vector<QString>{"a", "b", "c"});
        e = list->GetArcEnumerator();
    } // only the enumerator holds the list now
    EXPECT_FALSE(e->CurrentIsValid());
    EXPECT_TRUE(e->MoveNext());
    EXPECT_TRUE(e->MoveNext());
    EXPECT_TRUE(e->MoveNext());
    EXPECT_EQ(e->GetCurrent(), "c");
    // This move steps past the last item, which is why GetCurrent then throws and MovePrevious
    // comes back to c.
    EXPECT_FALSE(e->MoveNext());
    EXPECT_FALSE(e->CurrentIsValid());
    EXPECT_THROW(e->GetCurrent(), EArgumentOutOfRange);
    EXPECT_TRUE(e->MovePrevious());
    EXPECT_EQ(e->GetCurrent(), "c");
    EXPECT_TRUE(e->MoveFirst());
    // Unlike running off the end, a failed step back from the first item leaves the position where
    // it was.
    EXPECT_FALSE(e->MovePrevious());
    EXPECT_EQ(e->GetCurrent(), "a");
    EXPECT_TRUE(e->MoveLast());
    EXPECT_EQ(e->GetCurrent(), "c");
    e->Reset();
    EXPECT_FALSE(e->CurrentIsValid());
    EXPECT_THROW(e->GetCurrentObject(), EappBase); // text items are no objects
}

TEST_F(ListsTest, ListHeldOnlyByEnumeratorEndsWithIt)
{
    std::weak_ptr<TArcList<int>> weak;
    std::shared_ptr<IArcEnumerator<int>> e;
    {
        auto list = TArcList<int>::Create(std::vector<int>{1});
        weak = list;
        e = list->GetEnumerator();
    }
    EXPECT_FALSE(weak.expired());
    e.reset();
    EXPECT_TRUE(weak.expired());
}

TEST_F(ListsTest, KeptArrayIsASnapshotUntilNextCall)
{
    auto list = TArcList<int>::Create(std::vector<int>{1, 2});
    // The reference points at an array kept apart from the items, so the later Add does not show
    // in it.
    const std::vector<int>& kept = list->ToArrayKeepRef();
    list->Add(3);
    EXPECT_EQ(kept, (std::vector<int>{1, 2}));
    // Empties that same array, so the reference still works but finds nothing.
    list->ArrayClearRef();
    EXPECT_TRUE(kept.empty());

    TOwnerList<Counted> owner(true);
    owner.Add(new Counted(1));
    const std::vector<Counted*>& arr = owner.ToArrayKeepRef();
    owner.Add(new Counted(2));
    ASSERT_EQ(arr.size(), 1u);
    EXPECT_EQ(arr[0]->value, 1);
}

TEST_F(ListsTest, ClearAndFreeOnlyForObjectItems)
{
    auto objects = TArcList<Counted*>::Create();
    objects->Add(new Counted);
    // A null entry must be passed over when the objects are freed.
    objects->Add(nullptr);
    objects->Add(new Counted);
    objects->ClearAndFree();
    EXPECT_EQ(objects->GetCount(), 0);
    EXPECT_EQ(Counted::alive, 0);

    auto numbers = TArcList<int>::Create(std::vector<int>{1, 2});
    auto interfaces = TArcList<std::shared_ptr<IItem>>::Create();
    interfaces->Add(std::make_shared<TItem>("x"));
    auto records = TArcList<Rec>::Create(std::vector<Rec>{{1, 2, 3}});
    // Written as try and catch because the message is checked as well as the type.
    try {
        numbers->ClearAndFree();
        FAIL();
    } catch (const EappBase& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TArcList<T>.ClearAndFree: T must be a class"));
    }
    EXPECT_THROW(interfaces->ClearAndFree(), EappBase);
    EXPECT_THROW(records->ClearAndFree(), EappBase);
    EXPECT_EQ(numbers->GetCount(), 2);
    EXPECT_EQ(interfaces->GetCount(), 1);
    EXPECT_EQ(records->GetCount(), 1);
}

TEST_F(ListsTest, DefaultComparerUsesIdentityAndValues)
{
    auto a = std::make_shared<TItem>("same");
    auto b = std::make_shared<TItem>("same");
    auto interfaces = TArcList<std::shared_ptr<IItem>>::Create();
    interfaces->Add(a);
    interfaces->Add(b);
    interfaces->Add(a);
    // Both items carry the same id, so finding b at 1 shows that the pointers are compared, not
    // the contents.
    EXPECT_EQ(interfaces->IndexOf(b), 1);
    EXPECT_EQ(interfaces->LastIndexOf(a), 2);
    EXPECT_EQ(interfaces->Remove(a), 0); // only the first of a twice-held item
    EXPECT_EQ(interfaces->IndexOf(a), 1);
    auto e = interfaces->GetArcEnumerator();
    ASSERT_TRUE(e->MoveFirst());
    EXPECT_EQ(e->GetCurrentObject(), static_cast<void*>(b.get())); // the implementing object

    auto records = TArcList<Rec>::Create(std::vector<Rec>{{1, 2, 3}, {4, 5, 6}});
    EXPECT_EQ(records->IndexOf(Rec{4, 5, 6}), 1);
    EXPECT_EQ(records->Remove(Rec{7, 8, 9}), -1);

    auto numbers = TArcList<int>::Create(std::vector<int>{3, 1, 2});
    numbers->Sort();
    EXPECT_EQ(numbers->ToArray(), (std::vector<int>{1, 2, 3}));
    // The target index counts after the item is taken out: 1 leaves 1 2 3, and goes in at 2,
    // behind 3.
    numbers->Move(0, 2);
    EXPECT_EQ(numbers->ToArray(), (std::vector<int>{2, 3, 1}));
    numbers->Reverse();
    EXPECT_EQ(numbers->ToArray(), (std::vector<int>{1, 3, 2}));
    numbers->SetCount(5);
    EXPECT_EQ(numbers->ToArray(), (std::vector<int>{1, 3, 2, 0, 0}));
    // A capacity below the count cuts the list: of 1 3 2 0 0 only 1 and 3 stay, which gives the
    // sum of 4.
    numbers->SetCapacity(2);
    EXPECT_EQ(numbers->ToArray(), (std::vector<int>{1, 3}));
    int sum = 0;
    for (int v : *numbers)
        sum += v;
    EXPECT_EQ(sum, 4);
}
